#include <gtest/gtest.h>

#include "app/FrameMeter.h"

namespace {

using Engine::Ticks;
constexpr Ticks Ms = 1'000'000;

TEST(FrameMeterTest, TheWorstOfTheLastSecondForgetsOlderFrames) {
    Heapfield::FrameMeter meter;
    EXPECT_EQ(meter.WorstOfLastSecondMs(), 0.0);
    Ticks end = 0;
    const auto add = [&](Ticks took) {
        end += took;
        meter.Add(end, took);
    };
    add(16 * Ms);
    add(80 * Ms);  // a hitch
    add(20 * Ms);
    EXPECT_DOUBLE_EQ(meter.LastMs(), 20.0);
    EXPECT_DOUBLE_EQ(meter.WorstOfLastSecondMs(), 80.0);
    // 0.9 s later the hitch is still within the last second...
    for (int i = 0; i < 45; ++i) add(20 * Ms);
    EXPECT_DOUBLE_EQ(meter.WorstOfLastSecondMs(), 80.0);
    // ...and once it is older, the worst is of what came after it.
    add(30 * Ms);
    for (int i = 0; i < 4; ++i) add(17 * Ms);
    EXPECT_DOUBLE_EQ(meter.WorstOfLastSecondMs(), 30.0);
    EXPECT_DOUBLE_EQ(meter.LastMs(), 17.0);
}

TEST(FrameMeterTest, TheAverageIsOfEachWholeHalfSecond) {
    Heapfield::FrameMeter meter;
    Ticks end = 0;
    for (int i = 0; i < 24; ++i) meter.Add(end += 20 * Ms, 20 * Ms);
    EXPECT_EQ(meter.AverageMs(), 0.0) << "0.48 s: not a half second yet";
    meter.Add(end += 20 * Ms, 20 * Ms);
    EXPECT_DOUBLE_EQ(meter.AverageMs(), 20.0);
    // The next half second: 5 frames of 100 ms.
    for (int i = 0; i < 4; ++i) meter.Add(end += 100 * Ms, 100 * Ms);
    EXPECT_DOUBLE_EQ(meter.AverageMs(), 20.0) << "kept until the next half second is whole";
    meter.Add(end += 100 * Ms, 100 * Ms);
    EXPECT_DOUBLE_EQ(meter.AverageMs(), 100.0);
}

}  // namespace
