#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/platform/FrameCap.h"

namespace {

using Engine::FrameCap;
using Engine::Ticks;

constexpr Ticks Ms = 1'000'000;

// Frames that each take `period` of work, started when the cap says; the
// starts of frames 1..count (frame 0 starts at 0).
std::vector<Ticks> Starts(FrameCap& cap, Ticks period, int count, Ticks from = 0) {
    std::vector<Ticks> starts;
    Ticks start = from;
    for (int i = 0; i < count; ++i) {
        start = cap.NextFrameStart(start + period);
        starts.push_back(start);
    }
    return starts;
}

TEST(FrameCapTest, CapsOnlyWhereTheSwapDoesNotPaceTheFrames) {
    const struct {
        const char* Name;
        bool SwapWaits;
        int RefreshRate;
        Ticks Period;  // of the frames as the swap gives them back
        bool Capping;
    } cases[] = {
        {"vsync refused", false, 60, 16'667'000, true},
        {"vsync that waits", true, 60, 16'667'000, false},
        {"vsync that waits, a little early", true, 60, 15 * Ms, false},
        {"vsync taken and ignored", true, 60, 1 * Ms, true},
        {"a 144 Hz display", true, 144, 6'944'000, false},
        {"a display that does not say, taken as 60 Hz", true, 0, 1 * Ms, true},
        {"slow frames, no vsync needed to hold them", true, 60, 40 * Ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        FrameCap cap(FrameCap::Settings{.MaxFps = 60, .SwapWaitsForDisplay = c.SwapWaits, .RefreshRate = c.RefreshRate});
        Starts(cap, c.Period, 3 * static_cast<int>(FrameCap::ProbeFrames));
        EXPECT_EQ(cap.IsCapping(), c.Capping);
    }
}

TEST(FrameCapTest, ASwapThatDoesNotWaitIsFoundOverTheProbeAndStaysCapped) {
    FrameCap cap(FrameCap::Settings{.MaxFps = 60, .SwapWaitsForDisplay = true, .RefreshRate = 60});
    // Level loads in between: a few slow frames do not hide fast ones.
    // The probe's periods lie between frame ends: its first end gives none.
    std::vector<Ticks> periods(FrameCap::ProbeFrames, 1 * Ms);
    periods[3] = periods[10] = 200 * Ms;
    Ticks now = 0;
    for (Ticks period : periods) {
        now += period;
        EXPECT_EQ(cap.NextFrameStart(now), now) << "not capped while still probing";
    }
    now += 1 * Ms;
    EXPECT_GT(cap.NextFrameStart(now), now) << "the frame that completes the probe waits for its slot";
    ASSERT_TRUE(cap.IsCapping());
    // Later slow frames (say, vsync came back) do not lift the cap.
    Starts(cap, 20 * Ms, 100, now);
    EXPECT_TRUE(cap.IsCapping());
}

TEST(FrameCapTest, CappedFramesStartOnTheSlotsOfMaxFps) {
    for (int maxFps : {60, 120}) {
        SCOPED_TRACE(maxFps);
        FrameCap cap(FrameCap::Settings{.MaxFps = maxFps, .SwapWaitsForDisplay = false, .RefreshRate = 60});
        const Ticks slot = Engine::TicksPerSecond / maxFps;
        EXPECT_EQ(cap.Period(), slot);
        const std::vector<Ticks> starts = Starts(cap, 2 * Ms, 3 * maxFps);
        for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_EQ(starts[i] - starts[i - 1], slot) << i;
        EXPECT_NEAR(static_cast<double>(starts.back() - starts.front()), 3e9, 3.0 * slot) << "three seconds";
    }
}

TEST(FrameCapTest, ALateFrameCatchesUpWithinASlotAndGivesUpWhatItMissedBeyond) {
    FrameCap cap(FrameCap::Settings{.MaxFps = 60, .SwapWaitsForDisplay = false, .RefreshRate = 60});
    const Ticks slot = cap.Period();
    const Ticks first = cap.NextFrameStart(0);

    // Late by less than a slot: starts at once, and the next slot is kept.
    const Ticks late = first + slot + 5 * Ms;
    EXPECT_EQ(cap.NextFrameStart(late), late);
    EXPECT_EQ(cap.NextFrameStart(late + 1 * Ms), first + 2 * slot);

    // A hitch of many slots: no burst of frames to make up for it.
    const Ticks hitch = first + 2 * slot + 100 * Ms;
    EXPECT_EQ(cap.NextFrameStart(hitch), hitch);
    EXPECT_EQ(cap.NextFrameStart(hitch + 1 * Ms), hitch + slot);
}

TEST(FrameCapTest, AFrameRateBelowOneIsAFault) {
    EXPECT_THROW(FrameCap(FrameCap::Settings{.MaxFps = 0, .SwapWaitsForDisplay = false, .RefreshRate = 60}),
                 std::invalid_argument);
}

}  // namespace
