/*
 * Exercises two haptics backends. The recorder is driven through simulated frames, and its calls,
 * times and totals are compared with what was asked for; its list of calls is bounded while its
 * totals go on counting. The SDL one is tested only on machines without a haptic device, where
 * calls must do nothing but log a single notice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/haptics/RecordingHaptics.h"
#include "engine/haptics/SdlHaptics.h"
#include "support/LoopFixture.h"

namespace {

class RecordingHapticsTest : public Testing::LoopFixture {
protected:
    Engine::RecordingHaptics Haptics{Loop.Time()};
};

TEST_F(RecordingHapticsTest, RecordsEveryCallWithItsFrameAndTime) {
    Haptics.LightImpact();
    Loop.RunFrames(2);
    Haptics.HeavyImpact();
    Haptics.Success();
    Loop.RunFrames(3);
    Haptics.PlayContinuous(0.3f, 0.8f, 10.0);
    Loop.RunFrames(1);
    Haptics.Stop();
    EXPECT_EQ(Haptics.Summary(), (std::vector<std::string>{"LightImpact@0", "HeavyImpact@2", "Success@2",
                                                           "Continuous(0.3,0.8,10)@5", "Stop@6"}));
    ASSERT_EQ(Haptics.Calls().size(), 5u);
    // The call came after 2 + 3 frames, so its time has to be that of frame 5.
    EXPECT_EQ(Haptics.Calls()[3].Time, Loop.SimulatedTime(5));
    EXPECT_FLOAT_EQ(Haptics.Calls()[3].Intensity, 0.3f);
    EXPECT_FLOAT_EQ(Haptics.Calls()[3].Sharpness, 0.8f);
    EXPECT_EQ(Haptics.Calls()[3].MaxSeconds, 10.0);
    Haptics.Clear();
    EXPECT_TRUE(Haptics.Calls().empty());
}

// Headless runs play for hours: the recorder keeps the last calls, not all.
TEST_F(RecordingHapticsTest, ALongRunKeepsOnlyTheLastCalls) {
    for (int i = 0; i < 100000; ++i) Haptics.LightImpact();
    Loop.RunFrames(1);
    Haptics.Success();
    // The bound drops the oldest calls first, so the single Success is last and the front is still
    // one of the many LightImpact calls.
    EXPECT_LE(Haptics.Calls().size(), 1000u);
    ASSERT_FALSE(Haptics.Calls().empty());
    EXPECT_EQ(Haptics.Calls().back().Kind, Engine::HapticKind::Success);
    EXPECT_EQ(Haptics.Calls().back().Frame, 1);
    EXPECT_EQ(Haptics.Calls().front().Kind, Engine::HapticKind::LightImpact);
}

TEST_F(RecordingHapticsTest, EveryCallIsCountedByKindBeyondTheOnesKept) {
    // With room for three, the 5 + 1 + 1 = 7 calls leave the last LightImpact, the Continuous and
    // the Stop in the summary, while the totals still count 7. Clear resets the totals as well as
    // the list.
    Engine::RecordingHaptics haptics(Loop.Time(), 3);
    for (int i = 0; i < 5; ++i) haptics.LightImpact();
    haptics.PlayContinuous(0.5f, 0.5f, 1.0);
    haptics.Stop();
    EXPECT_EQ(haptics.Summary(), (std::vector<std::string>{"LightImpact@0", "Continuous(0.5,0.5,1)@0", "Stop@0"}));
    EXPECT_EQ(haptics.TotalCalls(), 7);
    EXPECT_EQ(haptics.Count(Engine::HapticKind::LightImpact), 5);
    EXPECT_EQ(haptics.Count(Engine::HapticKind::Continuous), 1);
    EXPECT_EQ(haptics.Count(Engine::HapticKind::HeavyImpact), 0);
    haptics.Clear();
    EXPECT_EQ(haptics.TotalCalls(), 0);
    EXPECT_EQ(haptics.Count(Engine::HapticKind::LightImpact), 0);
}

TEST_F(RecordingHapticsTest, AContinuousHapticRunsUntilStoppedOrItsMaximumDuration) {
    EXPECT_FALSE(Haptics.IsContinuousRunning());
    Haptics.PlayContinuous(0.3f, 0.8f, 0.5);
    // The maximum of 0.5 s is 30 frames at 60 per second: it still runs after 29 and has ended
    // after the 30th, without a Stop.
    Loop.RunFrames(29);
    EXPECT_TRUE(Haptics.IsContinuousRunning());
    Loop.RunFrames(1);
    EXPECT_FALSE(Haptics.IsContinuousRunning());

    Haptics.PlayContinuous(0.3f, 0.8f, 10.0);
    Loop.RunFrames(5);
    Haptics.Stop();
    EXPECT_FALSE(Haptics.IsContinuousRunning());
}

TEST_F(RecordingHapticsTest, OutOfRangeValuesAreClampedAsADeviceTakesThem) {
    // Intensity and sharpness are held within 0 and 1, and a negative duration becomes 0, which
    // ends the haptic at once, so it does not count as running.
    Haptics.PlayContinuous(1.5f, -0.2f, -3.0);
    const Engine::HapticCall& call = Haptics.Calls().back();
    EXPECT_EQ(call.Intensity, 1.0f);
    EXPECT_EQ(call.Sharpness, 0.0f);
    EXPECT_EQ(call.MaxSeconds, 0.0);
    EXPECT_FALSE(Haptics.IsContinuousRunning());
}

TEST(SdlHapticsTest, WithoutADeviceNothingHappensAndTheLogSaysSoOnce) {
    Engine::CaptureLog log;
    Engine::SdlHaptics haptics(log);
    if (haptics.IsAvailable()) GTEST_SKIP() << "this machine has a haptic device";
    // Building the object logs nothing about it; the notice comes with the first call, and the
    // five calls after that add no more.
    EXPECT_FALSE(log.Contains("unavailable"));
    haptics.LightImpact();
    haptics.HeavyImpact();
    haptics.Success();
    haptics.PlayContinuous(0.3f, 0.8f, 10.0);
    haptics.Stop();
    haptics.LightImpact();
    EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Haptics are unavailable"), 1);
}

TEST(SdlHapticsTest, EachInstanceReportsOnItsOwnAndReleasesSdlCleanly) {
    // The first instance is destroyed before the second is built, so the second has to start SDL's
    // haptics afresh. It must also give its own notice, not skip it because an earlier instance
    // did.
    for (int round = 0; round < 2; ++round) {
        Engine::CaptureLog log;
        Engine::SdlHaptics haptics(log);
        if (haptics.IsAvailable()) GTEST_SKIP() << "this machine has a haptic device";
        haptics.Success();
        EXPECT_EQ(log.Count(Engine::LogLevel::Info, "Haptics are unavailable"), 1) << round;
    }
}

}  // namespace
