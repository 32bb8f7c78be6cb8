/*
 * Checks how a level's events and falling purse amounts become the counts of learned guidance
 * steps. The fixture plays the level: it announces zones, reports the level as loaded and takes
 * resources out of the purse, while GuidanceStepsPM listens and counts into a SettingsStore.
 * Nothing counts until the level has loaded, so most tests call Load first. The store keeps its
 * data in a folder made for the test, which lets the last test open it again as a restarted game
 * would.
 */
#include <gtest/gtest.h>

#include <memory>

#include "content/ZoneConfigData.h"
#include "engine/async/Worker.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "game/guidance/GuidanceRules.h"
#include "game/guidance/GuidanceStepsPM.h"
#include "support/LoopFixture.h"
#include "support/TestFolder.h"

namespace {

using Tidewren::GuidanceStep;
using Tidewren::LevelState;
using Tidewren::ResourceType;

// A level's bus and purse in the test's hands, counting into the settings
// of a data folder of the test's own.
class GuidanceStepsTest : public Testing::LoopFixture {
protected:
    GuidanceStepsTest() : Folder(Testing::FreshTestFolder("guidance")) {
        // Makes the loop wait for the worker to go idle, so that what a test sees does not depend
        // on how fast the background thread happens to run.
        Loop.Hooks().WaitForBackgroundWork = [this] { Work.WaitIdle(); };
        for (ResourceType type : {ResourceType::Coin, ResourceType::Block, ResourceType::Crystal, ResourceType::Cow,
                                  ResourceType::Apple}) {
            // Filled before the steps PM exists, so these first amounts are not seen as changes in
            // play. Ten of each leaves enough for the hand-overs below.
            Purse.Set(type, 10);
        }
        Settings = std::make_unique<Tidewren::SettingsStore>(
            Tidewren::SettingsStore::Ctx{.Worker = &Work, .DataFolder = Folder, .Services = &Services});
        // Created after the settings, because it is given a pointer to them.
        Steps = std::make_unique<Tidewren::GuidanceStepsPM>(
            Tidewren::GuidanceStepsPM::Ctx{.ResourcesAmount = &Purse,
                                           .OnLevelLoaded = &OnLevelLoaded,
                                           .OnZoneUnlocked = &OnZoneUnlocked,
                                           .OnPlayerApproachedShip = &OnPlayerApproachedShip,
                                           .LevelState = &State,
                                           .Settings = Settings.get(),
                                           .Services = &Services});
    }
    // The steps go first, since they write into the settings. The restart test has already
    // disposed both, so each has to bear a second call.
    ~GuidanceStepsTest() override {
        Steps->Dispose();
        Settings->Dispose();
    }

    std::int32_t Done(GuidanceStep step) const { return Settings->Current().Guidance.DoneOf(step); }
    // Hands `amount` of `type` over, as a farm or a trader takes it.
    void HandOver(ResourceType type, std::int32_t amount = 1) {
        // A negative amount raises the purse instead, which one case below uses to show that gains
        // are not hand-overs.
        Purse.Set(type, Purse.Get(type).value_or(0) - amount);
    }
    // Imitates the end of a build. The open zone is announced before the level is loaded; the
    // other way round it would count as a payment.
    void Load() {
        OnZoneUnlocked.Invoke(&OpenAtStart);
        OnLevelLoaded.Invoke();
    }

    std::filesystem::path Folder;
    Engine::Worker Work{Scheduler};
    Tidewren::Tools::EngineServices Services{.Log = &Log, .Scheduler = &Scheduler};
    Engine::ReactiveDictionary<ResourceType, std::int32_t> Purse;
    Tidewren::Tools::ReactiveTrigger OnLevelLoaded;
    Tidewren::Tools::ReactiveEvent<const Tidewren::ZoneConfigData*> OnZoneUnlocked;
    Tidewren::Tools::ReactiveTrigger OnPlayerApproachedShip;
    Engine::ReactiveProperty<LevelState> State{LevelState::LevelInProcess};
    // Zones by their records; what they hold does not matter here.
    Tidewren::ZoneConfigData OpenAtStart;
    Tidewren::ZoneConfigData Paid;
    std::unique_ptr<Tidewren::SettingsStore> Settings;
    std::unique_ptr<Tidewren::GuidanceStepsPM> Steps;
};

TEST_F(GuidanceStepsTest, OnlyZonesPaidForInPlayCountAndTwoMakeTheStepLearned) {
    OnZoneUnlocked.Invoke(&OpenAtStart);
    EXPECT_EQ(Done(GuidanceStep::PayZone), 0) << "zones open from the start announce themselves while building";
    Load();
    EXPECT_EQ(Done(GuidanceStep::PayZone), 0) << "the build's last announcement is no payment";
    OnZoneUnlocked.Invoke(&Paid);
    EXPECT_EQ(Done(GuidanceStep::PayZone), 1);
    EXPECT_FALSE(Tidewren::IsLearned(Settings->Current().Guidance, GuidanceStep::PayZone));
    OnZoneUnlocked.Invoke(&Paid);
    // One unlock more than the step needs: the count has to stop at LearnedAfterSteps instead of
    // growing with each zone.
    OnZoneUnlocked.Invoke(&Paid);
    EXPECT_EQ(Done(GuidanceStep::PayZone), Tidewren::LearnedAfterSteps) << "counted no further";
    EXPECT_TRUE(Tidewren::IsLearned(Settings->Current().Guidance, GuidanceStep::PayZone));
    OnPlayerApproachedShip.Invoke();
    EXPECT_EQ(Done(GuidanceStep::BoardShip), 1);
}

// A trader takes crystals one after another, a farm blocks, then animals,
// then food: each stream is one visit, and a visit ends after a pause.
TEST_F(GuidanceStepsTest, HandOversCloseTogetherAreOneVisit) {
    Load();
    // Five hand-overs half a second apart have to count as one visit, not five.
    for (int i = 0; i < 5; ++i) {
        HandOver(ResourceType::Crystal);
        Loop.Advance(0.5);
    }
    EXPECT_EQ(Done(GuidanceStep::SellAtTrader), 1);
    // Blocks, cows and apples all feed the same step, so a change of type within the pause does
    // not start a new visit.
    HandOver(ResourceType::Block);
    Loop.Advance(1.0);
    HandOver(ResourceType::Cow);
    Loop.Advance(1.0);
    HandOver(ResourceType::Apple);
    EXPECT_EQ(Done(GuidanceStep::SupplyFarm), 1);
    EXPECT_EQ(Done(GuidanceStep::SellAtTrader), 1) << "kinds keep their own visits";

    // Waits just past the gap, counted from the last apple, so both visits are over and the next
    // hand-over of either kind starts a second one.
    Loop.Advance(Tidewren::GuidanceStepsPM::VisitGapSeconds + 0.1);
    HandOver(ResourceType::Crystal);
    HandOver(ResourceType::Block);
    EXPECT_EQ(Done(GuidanceStep::SellAtTrader), 2);
    EXPECT_EQ(Done(GuidanceStep::SupplyFarm), 2);
}

TEST_F(GuidanceStepsTest, OnlyHandOversInPlayCount) {
    // The cases share one fixture and run in order, so state carries over. The one without loading
    // has to stay first, because the level counts as loaded from the second case on.
    const struct {
        const char* Name;
        bool Loaded;
        LevelState State;
        ResourceType Type;
        std::int32_t Amount;
    } cases[] = {
        {"before the level has loaded", false, LevelState::LevelInProcess, ResourceType::Crystal, 1},
        {"the animals left behind as the level ends", true, LevelState::LevelCompleted, ResourceType::Cow, 10},
        {"while a chest's popup pauses the level", true, LevelState::LevelPaused, ResourceType::Block, 1},
        {"coins paid into a zone (the zone's opening counts)", true, LevelState::LevelInProcess, ResourceType::Coin, 1},
        {"more of something", true, LevelState::LevelInProcess, ResourceType::Crystal, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Loaded) OnLevelLoaded.Invoke();
        // The state has to be in place before the hand-over, as it is judged at the moment the
        // purse changes.
        State.SetValue(c.State);
        HandOver(c.Type, c.Amount);
        // Comparing the whole settings with fresh ones also catches a count that lands on the
        // wrong step.
        EXPECT_EQ(Settings->Current(), Tidewren::Settings{});
    }
}

// The count reaches the disk, and the next start of the game knows it.
TEST_F(GuidanceStepsTest, LearnedStepsAreKeptAcrossARestart) {
    Load();
    OnZoneUnlocked.Invoke(&Paid);
    OnZoneUnlocked.Invoke(&Paid);
    HandOver(ResourceType::Crystal);
    Loop.RunFrames(1);
    // Both are disposed before the folder is opened again, so the old store is finished with it
    // when the new one reads.
    Steps->Dispose();
    Settings->Dispose();

    // A new store on the same folder shares no memory with the first, so whatever it knows came
    // from the disk. It is read without running a frame, so the counts have to be there once it is
    // constructed.
    Tidewren::SettingsStore restarted(
        Tidewren::SettingsStore::Ctx{.Worker = &Work, .DataFolder = Folder, .Services = &Services});
    EXPECT_TRUE(Tidewren::IsLearned(restarted.Current().Guidance, GuidanceStep::PayZone));
    EXPECT_EQ(restarted.Current().Guidance.DoneOf(GuidanceStep::SellAtTrader), 1);
    // One sale is kept as a count but is not enough to be learned, so unfinished progress survives
    // a restart as well as finished steps.
    EXPECT_FALSE(Tidewren::IsLearned(restarted.Current().Guidance, GuidanceStep::SellAtTrader));
}

}  // namespace
