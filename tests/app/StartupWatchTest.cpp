/*
 * Feeds StartupWatch frames, each with a time and a flag telling whether the level is built, and
 * checks the two figures it keeps: the time of the first frame and that of the first frame with
 * the flag set. The table test reads the getters once all frames of a case are in. The other test
 * reads the JSON fields and the log line before and after play is reached.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/StartupWatch.h"

namespace {

using Heapfield::StartupWatch;
// Ticks count nanoseconds: 120 * Ms reads back as 120.0 milliseconds.
constexpr Engine::Ticks Ms = 1'000'000;

struct Frame {
    bool LevelBuilt;
    Engine::Ticks At;
};

struct Case {
    const char* Name;
    std::vector<Frame> Frames;
    std::optional<double> FirstFrameMs;
    std::optional<double> FirstPlayFrameMs;
};

TEST(StartupWatchTest, EachFigureIsTheFirstFrameThatReachedIt) {
    const Case cases[] = {
        {"no frame yet", {}, std::nullopt, std::nullopt},
        {"built from the first frame", {{true, 120 * Ms}, {true, 130 * Ms}}, 120.0, 120.0},
        {"built a few frames in",
         {{false, 80 * Ms}, {false, 95 * Ms}, {true, 240 * Ms}, {true, 250 * Ms}},
         80.0,
         240.0},
        {"never built", {{false, 80 * Ms}, {false, 95 * Ms}}, 80.0, std::nullopt},
        // A later level's build (the built flag dropping and coming back) is no start-up.
        {"a level change after play began",
         {{true, 50 * Ms}, {false, 900 * Ms}, {true, 990 * Ms}},
         50.0,
         50.0},
        {"tenths of a millisecond kept", {{false, 12'345'678}, {true, 12'399'999}}, 12.3, 12.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        StartupWatch watch;
        for (const Frame& frame : c.Frames) watch.AfterFrame(frame.LevelBuilt, frame.At);
        // Exact comparison works because the figures are rounded to tenths: 12'399'999 ticks are
        // 12.399999 ms and read 12.4, where cutting off would give 12.3.
        EXPECT_EQ(watch.FirstFrameMs(), c.FirstFrameMs);
        EXPECT_EQ(watch.FirstPlayFrameMs(), c.FirstPlayFrameMs);
        EXPECT_EQ(watch.Done(), c.FirstPlayFrameMs.has_value());
    }
}

TEST(StartupWatchTest, FiguresNotReachedAreNullAndSaidSo) {
    StartupWatch watch;
    watch.AfterFrame(false, 70 * Ms);
    nlohmann::ordered_json json;
    watch.AddTo(json);
    EXPECT_EQ(json["startupFirstFrameMs"], 70.0);
    EXPECT_TRUE(json["startupFirstPlayFrameMs"].is_null());
    EXPECT_EQ(watch.LogLine(),
              "start-up: first frame 70.0 ms, first frame of play not reached after the process started");

    watch.AfterFrame(true, 310 * Ms);
    // The same object is filled again, so the null from the first call has to give way to the
    // figure.
    watch.AddTo(json);
    EXPECT_EQ(json["startupFirstPlayFrameMs"], 310.0);
    EXPECT_EQ(watch.LogLine(),
              "start-up: first frame 70.0 ms, first frame of play 310.0 ms after the process started");
}

}  // namespace
