#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "app/Autoplayer.h"
#include "app/GameSession.h"
#include "engine/core/CaptureLog.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/SceneObject.h"
#include "game/GameEntity.h"
#include "game/guidance/GoalPointerEntity.h"
#include "game/guidance/GuidanceRules.h"
#include "save/GameSaveDataJson.h"
#include "support/AllocationCounter.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Tidewren::GoalKind;
using Tidewren::GuidanceStep;
using Tidewren::ResourceType;

// A headless session of the shipped game, as `heapfield --headless` makes
// it, optionally played by the autoplayer, in a data folder of the test's.
class GoalPointerPlayTest : public ::testing::Test {
protected:
    GoalPointerPlayTest() : Folder(Testing::FreshTestFolder("goal-pointer")) {}
    ~GoalPointerPlayTest() override { Stop(); }

    void Start(bool autoplay) {
        Stop();
        Options.Headless = true;
        Options.DataDir = Folder;
        Options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
        Session = std::make_unique<Heapfield::GameSession>(Options, Engine::AppInfo{"0.3.2"}, Log);
        Session->StartGame(Options.ContentDir, "0.3.2");
        if (autoplay) Player = std::make_unique<Heapfield::Autoplayer>(*Session, Log);
        Session->Loop().Hooks().PollInput = [this] {
            Session->Input().Clear();
            Session->ProcessInput(glm::vec2(540.0f, 960.0f));
            if (Player) Player->Steer();
        };
    }
    // A quit, as the game quits.
    void Stop() {
        if (!Session) return;
        Session->Loop().Quit();
        Player.reset();
        Session.reset();
    }
    void WriteSave(std::vector<std::pair<ResourceType, std::int32_t>> amounts, std::vector<std::uint64_t> open = {}) {
        Tidewren::GameSaveData save;
        save.Version = "0.3.2";
        save.ResourcesAmount = std::move(amounts);
        if (!open.empty()) save.UnlockedZonesIDs = std::move(open);
        ASSERT_FALSE(Engine::WriteFileAtomically(Folder / "GameSaveData.sv", Tidewren::ToSaveJson(save).dump()));
    }

    const Tidewren::GameEntity& Game() const { return *Session->Game(); }
    const Tidewren::LevelEntity* Level() const { return Session->Game() ? Game().CurrentLevel() : nullptr; }
    const Tidewren::GoalPointerPM* Pointer() const {
        const Tidewren::LevelEntity* level = Level();
        return level && level->GoalPointer() ? &level->GoalPointer()->Pointer() : nullptr;
    }
    void RunUntilBuilt() {
        for (int frame = 0; frame < 120 && !(Level() && Level()->IsBuilt()); ++frame) Session->Loop().RunFrames(1);
        ASSERT_TRUE(Level() && Level()->IsBuilt());
    }

    // What was seen over a run, goal kind by goal kind.
    struct Tally {
        std::map<GoalKind, int> Pointed;
        std::map<GoalKind, int> Learned;
        int FadingIn = 0;
        int ShownWhole = 0;
    };

    // Plays `frames` frames (or to the start of level `untilLevel`), and
    // after each one where the level is in play asks a goal choice of its
    // own, as the autoplayer's would be asked, what the next goal is: the
    // pointer must point at exactly that goal when it is a kind it shows and
    // the player has not learned, and at nothing otherwise.
    Tally PlayAndCompare(int frames, std::optional<std::int32_t> untilLevel = std::nullopt) {
        Tally tally;
        std::optional<Tidewren::GoalChoice> choice;
        const Tidewren::LevelEntity* choosingFor = nullptr;
        bool pointedBefore = false;
        for (int frame = 0; frame < frames; ++frame) {
            Session->Loop().RunFrames(1);
            if (untilLevel && Game().IsBuilt() && Game().LevelIndex() == *untilLevel) break;
            const Tidewren::LevelEntity* level = Level();
            const Tidewren::GoalPointerPM* pointer = Pointer();
            if (level != choosingFor) {
                choice.emplace();
                choosingFor = level;
            }
            const Engine::SceneObject* player = level ? level->PlayerTransform().Value().Get() : nullptr;
            if (pointer == nullptr || !level->IsBuilt() || player == nullptr ||
                level->LevelStateValue() != Tidewren::LevelState::LevelInProcess) {
                if (pointer != nullptr) {
                    EXPECT_FALSE(pointer->Pointed()) << "frame " << frame;
                }
                pointedBefore = false;
                continue;
            }
            const std::optional<Tidewren::Goal> goal =
                choice->Choose(*level, Game().ResourcesAmount(), player->Position());
            const std::optional<GuidanceStep> step = goal ? Tidewren::PointedStep(goal->Kind) : std::nullopt;
            const bool learned = step && Tidewren::IsLearned(Game().InstallSettings().Current().Guidance, *step);
            if (step && !learned) {
                if (!pointer->Pointed()) {
                    ADD_FAILURE() << "frame " << frame << ": nothing pointed at instead of "
                                  << Tidewren::DescribeGoal(*goal);
                    return tally;
                }
                EXPECT_TRUE(pointer->Pointed()->SameTarget(*goal))
                    << "frame " << frame << ": " << Tidewren::DescribeGoal(*pointer->Pointed()) << " instead of "
                    << Tidewren::DescribeGoal(*goal);
                EXPECT_EQ(pointer->Pointed()->Where, goal->Where) << "frame " << frame;
                ++tally.Pointed[goal->Kind];
                if (!pointedBefore && pointer->Alpha() < 0.1f) ++tally.FadingIn;
                const Tidewren::GoalPointerView* view = level->GoalPointer()->View();
                if (pointer->Alpha() == 1.0f && view != nullptr && view->IsShown()) ++tally.ShownWhole;
            } else {
                EXPECT_FALSE(pointer->Pointed()) << "frame " << frame << ": "
                                                 << Tidewren::DescribeGoal(*pointer->Pointed());
                if (learned) ++tally.Learned[goal->Kind];
            }
            pointedBefore = pointer->Pointed().has_value();
        }
        return tally;
    }
    int Farms(const std::map<GoalKind, int>& counts) const {
        int farms = 0;
        for (GoalKind kind : {GoalKind::FarmBlocks, GoalKind::FarmAnimals, GoalKind::FarmFood}) {
            farms += counts.count(kind) ? counts.at(kind) : 0;
        }
        return farms;
    }

    fs::path Folder;
    Heapfield::LaunchOptions Options;
    Engine::CaptureLog Log;
    std::unique_ptr<Heapfield::GameSession> Session;
    std::unique_ptr<Heapfield::Autoplayer> Player;
};

// Level 1 from a fresh install, played by the autoplayer: the pointer shows
// the autoplayer's own goals (pads, the farm, the trader, the ship) frame by
// frame, fading in, until the player has done each kind of step twice; the
// next start of the game, on level 2, remembers what was learned.
TEST_F(GoalPointerPlayTest, ItPointsAtTheAutoplayersGoalsUntilEachKindIsLearned) {
    Start(true);
    const Tally first = PlayAndCompare(60 * 60, 1);
    ASSERT_EQ(Game().LevelIndex(), 1) << "level 1 was played to the end";
    EXPECT_GT(first.Pointed.count(GoalKind::Zone), 0u);
    EXPECT_GT(first.Pointed.count(GoalKind::Trader), 0u);
    EXPECT_GT(Farms(first.Pointed), 0);
    EXPECT_GT(first.Pointed.count(GoalKind::Ship), 0u);
    EXPECT_GT(first.FadingIn, 3) << "each new goal fades in";
    EXPECT_GT(first.Learned.count(GoalKind::Trader), 0u) << "the second sale is the last one shown the way";
    EXPECT_GT(first.ShownWhole, 60);
    const Tidewren::GuidanceSettings learned = Game().InstallSettings().Current().Guidance;
    EXPECT_EQ(learned.DoneOf(GuidanceStep::PayZone), 2) << "level 1's two zones";
    EXPECT_EQ(learned.DoneOf(GuidanceStep::BoardShip), 1);

    Stop();
    Start(true);
    RunUntilBuilt();
    EXPECT_EQ(Game().LevelIndex(), 1);
    EXPECT_EQ(Game().InstallSettings().Current().Guidance, learned) << "read back from the settings file";
    const Tally second = PlayAndCompare(60 * 60);
    EXPECT_GT(second.Learned.count(GoalKind::Zone), 0u) << "level 2's pads go without the pointer";
    EXPECT_EQ(second.Pointed.count(GoalKind::Zone), 0u);
}

// A settings file the game cannot read is put aside: the game plays on from
// the defaults, and the pointer shows the way to the pad the saved coins pay.
TEST_F(GoalPointerPlayTest, ADamagedSettingsFileGivesTheDefaults) {
    WriteSave({{ResourceType::Coin, 10}});
    std::ofstream(Folder / "settings.json") << R"({"guidance":{"zonesPaid":"twice"}})";
    Start(false);
    RunUntilBuilt();
    Session->Loop().RunFrames(30);
    EXPECT_EQ(Game().InstallSettings().Current(), Tidewren::Settings{});
    EXPECT_FALSE(fs::exists(Folder / "settings.json"));
    int kept = 0;
    for (const auto& entry : fs::directory_iterator(Folder)) {
        kept += entry.path().filename().string().rfind("settings.json.damaged-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(kept, 1);
    ASSERT_TRUE(Pointer()->Pointed());
    EXPECT_EQ(Pointer()->Pointed()->Kind, GoalKind::Zone);
    EXPECT_EQ(Pointer()->Pointed()->Id, 110002u);
}

// Standing by with coins: the pointer shows the way to the next pad, an
// arrow at the top edge, every frame. Between two autosaves a frame of
// play, laid out as drawn, allocates nothing.
TEST_F(GoalPointerPlayTest, PointingAllocatesNothingInSteadyPlay) {
    WriteSave({{ResourceType::Coin, 25}}, {110001, 110002});
    Start(false);
    RunUntilBuilt();
    Session->Loop().Advance(6.0 - Session->Loop().Time().TimeSeconds());
    const Tidewren::GoalPointerView* view = Level()->GoalPointer()->View();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(Pointer()->Pointed());
    EXPECT_EQ(Pointer()->Pointed()->Id, 110003u);
    EXPECT_TRUE(view->IsShown());
    EXPECT_FALSE(view->Placement().OnScreen);

    Testing::AllocationCounter counter;
    for (int frame = 0; frame < 180; ++frame) {
        Session->Loop().RunFrames(1);
        Session->Ui().Layout();
    }
    EXPECT_EQ(counter.Count(), 0u);
    EXPECT_TRUE(view->IsShown());
}

}  // namespace
