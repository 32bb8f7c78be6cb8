#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "analytics/LevelAnalyticsPM.h"
#include "engine/analytics/MemoryAnalytics.h"
#include "engine/scene/SceneObject.h"
#include "level/zone/ZoneFixture.h"

namespace {

// Too large for a signed 64-bit integer, so an id reported through a signed type would not pass
// the test.
constexpr std::uint64_t BeyondSigned = 9223372036854775813ull;  // 2^63 + 5

// Real zones on the level's bus, the level's analytics listening to it as
// in a level: built first, then the zones, their pass, the loaded signal.
class LevelAnalyticsZoneUnlockTest : public Testing::ZoneFixture {
protected:
    LevelAnalyticsZoneUnlockTest() {
        Content.LevelDataChain.resize(1);
        Services.Analytics = &Analytics;
        LevelAnalytics = std::make_unique<Tidewren::LevelAnalyticsPM>(
            Tidewren::LevelAnalyticsPM::Ctx{.OnLevelCompleted = &OnLevelCompleted,
                                            .LevelCount = &LevelCount,
                                            .OnZoneUnlocked = &OnZoneUnlocked,
                                            .OnLevelLoaded = &OnLevelLoaded,
                                            .LevelIndex = 0,
                                            .Content = &Content,
                                            .Services = &Services});
    }
    // Runs before the members are destroyed, so the triggers and analytics the listener was given
    // by address still exist while it is disposed.
    ~LevelAnalyticsZoneUnlockTest() override { LevelAnalytics->Dispose(); }

    // Stands a player in the zone and pays its whole price.
    void Pay(Tidewren::ZoneEntity& zone) {
        auto& player = StandPlayerAt(zone.View()->Object().Position());
        Loop.RunFrames(2);
        // A failed ASSERT leaves only this helper; the test body goes on to its own IsLocked
        // checks.
        ASSERT_FALSE(player.Requests.empty()) << "the zone asks the player for coins";
        player.Requests.back().ResourceReceiver->ReceiveResource(Tidewren::ResourceType::Coin, 10);
        player.Object().Destroy();
        Loop.RunFrames(1);
    }
    // Keeps the order in which the events were recorded, so comparing the result also checks the
    // order of the unlocks.
    std::vector<std::uint64_t> ReportedZones() const {
        std::vector<std::uint64_t> ids;
        for (const auto& event : Analytics.Events()) {
            if (event.Name == "zone_unlock")
                ids.push_back(*event.Parameters.Find("zone_id")->AsUInt64());
        }
        return ids;
    }

    Engine::MemoryAnalytics Analytics{Loop.Time()};
    Tidewren::Tools::ReactiveTrigger OnLevelCompleted;
    Engine::ReactiveProperty<std::int32_t> LevelCount{1};
    std::unique_ptr<Tidewren::LevelAnalyticsPM> LevelAnalytics;
};

TEST_F(LevelAnalyticsZoneUnlockTest, UnlocksInPlayAreReportedAndZonesOpenFromTheStartAreNot) {
    auto save = std::make_shared<Tidewren::GameSaveData>();
    save->UnlockedZonesIDs = std::vector<std::uint64_t>{2};
    SaveData = save;
    Tidewren::ZoneEntity& fromTheDefinition = MakeZone(Record(1, true, {3}));
    // Locked by its own record and opened only because the save lists id 2.
    Tidewren::ZoneEntity& fromTheSave = MakeZone(Record(2, false, {BeyondSigned}));
    Tidewren::ZoneEntity& third = MakeZone(Record(3, false));
    Tidewren::ZoneEntity& beyondSigned = MakeZone(Record(BeyondSigned, false));
    for (auto& zone : Zones) zone->Initialize();
    OnLevelLoaded.Invoke();
    ASSERT_FALSE(fromTheDefinition.IsLocked());
    ASSERT_FALSE(fromTheSave.IsLocked());
    EXPECT_TRUE(ReportedZones().empty()) << "the build's unlocks are not the player's";

    Pay(third);
    Pay(beyondSigned);
    ASSERT_FALSE(third.IsLocked());
    ASSERT_FALSE(beyondSigned.IsLocked());
    EXPECT_EQ(ReportedZones(), (std::vector<std::uint64_t>{3, BeyondSigned}));
    // Equal counts mean that no recorded event is still waiting to be sent.
    EXPECT_EQ(Analytics.SentCount(), Analytics.Events().size()) << "each sent at once";
}

}  // namespace
