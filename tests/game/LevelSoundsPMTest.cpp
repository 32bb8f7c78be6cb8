/*
 * Checks which sounds the level's events cause, in which frame and at what pitch. The recording
 * audio notes each call with its frame on the simulated clock, and the tests compare that record
 * with what they expect. The fixture owns the events, the purse and the swamping flag and gives
 * the PM pointers to them, so a test plays the level by invoking events and running frames. Create
 * has to come before the first event, as nothing is listening until then.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "content/SoundsContent.h"
#include "engine/audio/RecordingAudio.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "game/LevelSoundsPM.h"
#include "support/LoopFixture.h"

namespace {

using Tidewren::ResourceType;

// A target the swamper finds; whether the swamper accepts it is the flag.
class Target final : public Tidewren::ISwampTarget {
public:
    bool Swamped() const override { return false; }
    void ApplySwamp() override {}
};

// The level's events and the player's, on a 60 fps simulated clock.
class LevelSoundsPMTest : public Testing::LoopFixture {
protected:
    // The purse holds 10 coins before the PM exists, so later changes are measured from a known
    // amount.
    LevelSoundsPMTest() {
        Services.Scheduler = &Scheduler;
        Services.Log = &Log;
        Services.Audio = &Audio;
        Amounts.Set(ResourceType::Coin, 10);
    }
    // Kept out of the constructor so that a test can change Services first, as the one without
    // audio does. The two paces set the pitch range: gaps of 0.25 s or longer give 0, gaps of 0.05
    // s or shorter give 1.
    void Create() {
        PM.emplace(Tidewren::LevelSoundsPM::Ctx{.OnLevelLoaded = &LevelLoaded,
                                                .OnZoneUnlocked = &ZoneUnlocked,
                                                .OnShipShown = &ShipShown,
                                                .OnResourceTransferComplete = &TransferComplete,
                                                .OnSwampTargetDetected = &TargetDetected,
                                                .SwampingInProgress = &Swamping,
                                                .ResourcesAmount = &Amounts,
                                                .SlowestHandOverPace = 4.0f,
                                                .FastestHandOverPace = 20.0f,
                                                .Services = &Services});
    }
    // Runs frames until `seconds` of game time have passed since the start.
    void RunUntil(double seconds) {
        while (Loop.Time().TimeSeconds() + 1e-9 < seconds) Loop.RunFrames(1);
    }

    Engine::RecordingAudio Audio{Loop.Time(), 4096};
    Tidewren::Tools::EngineServices Services;
    Tidewren::Tools::ReactiveTrigger LevelLoaded;
    Tidewren::Tools::ReactiveEvent<const Tidewren::ZoneConfigData*> ZoneUnlocked;
    Tidewren::Tools::ReactiveTrigger ShipShown;
    Tidewren::Tools::ReactiveEvent<ResourceType> TransferComplete;
    Tidewren::Tools::ReactiveEvent<Tidewren::ISwampTarget*> TargetDetected;
    Engine::ReactiveProperty<bool> Swamping{false};
    Engine::ReactiveDictionary<ResourceType, std::int32_t> Amounts;
    Tidewren::ZoneConfigData Zone;
    Target Heap;
    // Declared last and so destroyed first, before the events, purse and audio it has pointers to.
    std::optional<Tidewren::LevelSoundsPM> PM;
};

TEST_F(LevelSoundsPMTest, TheBuildIsSilentAndPlayBeginsWithTheLoop) {
    Create();
    // Zones that start open and a ship already shown are part of the build.
    ZoneUnlocked.Invoke(&Zone);
    ShipShown.Invoke();
    Loop.RunFrames(2);
    // Two frames have run, so the music is noted at frame 2. The zone and ship announced before
    // this leave no entry in the record.
    LevelLoaded.Invoke();
    Loop.RunFrames(1);
    ZoneUnlocked.Invoke(&Zone);
    Loop.RunFrames(1);
    ShipShown.Invoke();
    EXPECT_EQ(Audio.Summary(), (std::vector<std::string>{"music:Calm@2", "ZoneOpening@3", "ShipHorn@4"}));
    EXPECT_EQ(Audio.Music(), "Calm");
}

TEST_F(LevelSoundsPMTest, SwampTicksFollowTheSearchesWhileSwampingAtMostEveryFifteenHundredths) {
    Create();
    // The swamper searches every 0.1 s and finds two targets each time; it
    // swamps from 0.2 s to 0.8 s.
    std::vector<std::int64_t> ticks;
    for (int search = 0; search <= 10; ++search) {
        RunUntil(0.1 * search);
        // Set before the targets are reported, so the search at 0.2 s already counts as swamping.
        // The search at 0.3 s comes 0.1 s after that tick, short of 0.15 s, and stays silent; the
        // one at 0.4 s sounds.
        Swamping.SetValue(search >= 2 && search <= 8);
        TargetDetected.Invoke(&Heap);
        // The second target of a search falls in the same frame as the first and must add no tick.
        TargetDetected.Invoke(&Heap);
    }
    for (const auto& call : Audio.Calls()) ticks.push_back(call.Frame);
    // 0.2, 0.4, 0.6, 0.8 s: one search in two, one tick per search.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{12, 24, 36, 48}));
    EXPECT_EQ(Audio.Count(Tidewren::SoundNames::SwampTick), 4);
}

TEST_F(LevelSoundsPMTest, HandOverBlipsRiseWithThePaceAndARunStartsLow) {
    Create();
    // At 60 fps: a first hand-over, then 4, 6.7 and twice 20 a second; a
    // pause; then one more.
    const std::int64_t frames[] = {60, 75, 84, 87, 90, 180};
    for (std::int64_t frame : frames) {
        // The list holds absolute frame numbers, so each step runs just the frames still missing.
        Loop.RunFrames(static_cast<int>(frame - Frame()));
        TransferComplete.Invoke(ResourceType::Block);
    }
    std::vector<std::int64_t> at;
    std::vector<float> pitches;
    for (const auto& call : Audio.Calls()) {
        at.push_back(call.Frame);
        pitches.push_back(call.Pitch);
    }
    EXPECT_EQ(at, (std::vector<std::int64_t>{60, 75, 84, 87, 90, 180}));
    // Pitch is the pace's place between 4 and 20 a second on a logarithmic scale. Frame 84 comes 9
    // frames after 75, a pace of 6.67, so ln(6.67/4)/ln(5) is about 0.32. The last gap of 90
    // frames is slower than 4 a second and falls back to 0.
    const float expected[] = {0.0f, 0.0f, static_cast<float>(std::log((60.0 / 9.0) / 4.0) / std::log(5.0)),
                              1.0f, 1.0f, 0.0f};
    ASSERT_EQ(pitches.size(), std::size(expected));
    for (std::size_t i = 0; i < pitches.size(); ++i) EXPECT_NEAR(pitches[i], expected[i], 1e-3) << i;
}

TEST_F(LevelSoundsPMTest, HandOverPitchByTheSecondsSinceTheLast) {
    Create();
    struct Case {
        std::optional<double> Since;
        float Pitch;
    };
    // No earlier hand-over counts as the slowest pace. A gap of 0.1 s is 10 a second:
    // ln(2.5)/ln(5) = 0.5693. Values beyond either end are held at 0 or 1, and a gap of zero has
    // to give 1 although its pace has no finite value.
    const Case cases[] = {
        {std::nullopt, 0.0f}, {0.6, 0.0f},  {0.5, 0.0f},  {0.25, 0.0f},
        {0.1, 0.5693f},       {0.05, 1.0f}, {0.01, 1.0f}, {0.0, 1.0f},
    };
    for (const Case& c : cases) {
        // In a failure message, -1 stands for the case without an earlier hand-over.
        EXPECT_NEAR(PM->HandOverPitch(c.Since), c.Pitch, 1e-3) << (c.Since ? *c.Since : -1.0);
    }
}

TEST_F(LevelSoundsPMTest, BlipsInOneFrameAndCoinsInABurstShareOneSound) {
    Create();
    TransferComplete.Invoke(ResourceType::Block);
    TransferComplete.Invoke(ResourceType::Block);
    // Two credits in one frame make one coin sound, and the rise in blocks after them makes none.
    Amounts.Set(ResourceType::Coin, 12);
    Amounts.Set(ResourceType::Coin, 15);
    Amounts.Set(ResourceType::Block, 3);
    Loop.RunFrames(3);
    Amounts.Set(ResourceType::Coin, 5);  // paid, not credited
    Loop.RunFrames(4);
    // Six is far below the earlier 15 but above the 5 just before it, so a credit is judged
    // against the latest amount.
    Amounts.Set(ResourceType::Coin, 6);
    EXPECT_EQ(Audio.Summary(), (std::vector<std::string>{"HandOver@0", "Coin@0", "Coin@7"}));
}

TEST_F(LevelSoundsPMTest, WithoutAudioNothingIsHeard) {
    // Has to come before Create. The recorder still exists but nobody is given it, so the events
    // below must pass without a sound and without a crash.
    Services.Audio = nullptr;
    Create();
    LevelLoaded.Invoke();
    TransferComplete.Invoke(ResourceType::Block);
    Amounts.Set(ResourceType::Coin, 20);
    EXPECT_TRUE(Audio.Calls().empty());
}

}  // namespace
