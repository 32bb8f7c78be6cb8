#include <gtest/gtest.h>

#include "app/WindowRunReport.h"

namespace {

using Engine::Ticks;
using Heapfield::WindowRunReport;
constexpr Ticks Ms = 1'000'000;
constexpr std::uint64_t MB = 1024 * 1024;

TEST(WindowRunReportTest, WorstAndPercentileAreOfTheFramesInPlay) {
    WindowRunReport report;
    EXPECT_EQ(report.P99FrameMs(), 0.0);
    report.AddFrame(900 * Ms, 900 * Ms, false);  // a level being built
    for (int i = 0; i < 197; ++i) report.AddFrame(16'700'000, 4 * Ms, true);
    report.AddFrame(31 * Ms, 6 * Ms, true);
    report.AddFrame(45 * Ms, 9 * Ms, true);
    report.AddFrame(700 * Ms, 650 * Ms, true);  // longer than the bins reach
    EXPECT_DOUBLE_EQ(report.WorstFrameMs(), 700.0);
    // 200 frames in play: 99% is the 198 shortest, the last of them 31 ms.
    EXPECT_NEAR(report.P99FrameMs(), 31.1, 1e-9);
    // The busy times are their own figures, not the periods': a capped frame
    // that waited for its slot was busy for less than its period.
    EXPECT_DOUBLE_EQ(report.WorstBusyMs(), 650.0);
    EXPECT_NEAR(report.P99BusyMs(), 6.1, 1e-9);

    const auto json = report.Json(Engine::FrameProgress{}, 1, 60);
    EXPECT_EQ(json["framesTimed"], 200);
    EXPECT_EQ(json["framesOutOfPlay"], 1);
    EXPECT_EQ(json["worstFrameMs"], 700.0);
    EXPECT_EQ(json["worstBusyMs"], 650.0);
    EXPECT_EQ(json["p99BusyMs"], 6.1);
}

TEST(WindowRunReportTest, APercentileAmongTheLongestFramesIsTheWorst) {
    WindowRunReport report;
    report.AddFrame(16 * Ms, 16 * Ms, true);
    report.AddFrame(600 * Ms, 600 * Ms, true);
    EXPECT_DOUBLE_EQ(report.P99FrameMs(), 600.0) << "of 2 frames 99% is both";
}

TEST(WindowRunReportTest, GpuFiguresAndPacingAreReportedAsGiven) {
    const WindowRunReport report;
    const auto json =
        report.Json(Engine::FrameProgress{.Submitted = 3600, .Finished = 3599, .InFlight = 1, .MaxInFlight = 2}, -1, 0);
    EXPECT_EQ(json["framesSubmitted"], 3600);
    EXPECT_EQ(json["framesPresented"], 3599);
    EXPECT_EQ(json["maxFramesInFlight"], 2);
    EXPECT_EQ(json["swapInterval"], -1);
    EXPECT_EQ(json["capFps"], 0);
    for (const char* field : {"rssStartMB", "rssMiddleMB", "rssEndMB", "rssMaxMB"}) {
        EXPECT_TRUE(json[field].is_null()) << field << ": no sample, no figure";
    }
}

TEST(WindowRunReportTest, MemoryIsSampledOnceASecondFromTheStartOfPlay) {
    WindowRunReport report;
    EXPECT_TRUE(report.MemorySampleDue(5 * Ms)) << "the first sample is due at once";
    report.AddMemorySample(5 * Ms, 100 * MB);
    EXPECT_FALSE(report.MemorySampleDue(5 * Ms + Engine::TicksPerSecond - 1));
    EXPECT_TRUE(report.MemorySampleDue(5 * Ms + Engine::TicksPerSecond));
    report.AddMemorySample(1005 * Ms, std::nullopt);  // a platform that does not say
    EXPECT_TRUE(report.MemorySampleDue(1005 * Ms)) << "a sample without a figure is no sample";
    report.AddMemorySample(1005 * Ms, 130 * MB);
    report.AddMemorySample(2005 * Ms, 110 * MB);
    const auto json = report.Json(Engine::FrameProgress{}, 1, 60);
    EXPECT_EQ(json["rssStartMB"], 100.0);
    EXPECT_EQ(json["rssMiddleMB"], 130.0);
    EXPECT_EQ(json["rssEndMB"], 110.0);
    EXPECT_EQ(json["rssMaxMB"], 130.0);
}

// Hours of play keep a bounded number of samples, still from the start to
// the end, with the middle near the middle and the largest ever kept.
TEST(WindowRunReportTest, ALongRunThinsItsSamplesAndKeepsStartMiddleEndAndMaximum) {
    WindowRunReport report;
    const int seconds = 3 * 3600;
    int taken = 0;
    for (int s = 0; s <= seconds; ++s) {
        const Ticks now = s * Engine::TicksPerSecond;
        if (!report.MemorySampleDue(now)) continue;
        ++taken;
        // 100 MB, but 300 MB for one sample at the first second (a spike).
        report.AddMemorySample(now, (s == 1 ? 300 : 100 + s / 60) * MB);
    }
    EXPECT_LT(taken, seconds / 4) << "samples come less often as the run goes on";
    const auto json = report.Json(Engine::FrameProgress{}, 1, 60);
    EXPECT_EQ(json["rssStartMB"], 100.0);
    EXPECT_EQ(json["rssMaxMB"], 300.0);
    const double middle = json["rssMiddleMB"];
    EXPECT_NEAR(middle, 100.0 + seconds / 2 / 60, 3.0) << "the sample nearest half way";
    const double end = json["rssEndMB"];
    EXPECT_NEAR(end, 100.0 + seconds / 60, 3.0);
}

}  // namespace
