#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"

namespace Testing {

// A headless loop on the simulated clock at 60 fps with a captured log, plus
// a trace that tests append to and compare.
class LoopFixture : public ::testing::Test {
protected:
    Engine::CaptureLog Log;
    Engine::MainLoop Loop{Log};
    Engine::Scheduler& Scheduler = Loop.GetScheduler();
    std::vector<std::string> Trace;

    void Mark(std::string what) { Trace.push_back(std::move(what)); }
    std::int64_t Frame() const { return Loop.Time().FrameCount; }
    // "name@frame" for traces that care about the frame something ran in.
    void MarkAtFrame(const std::string& what) { Mark(what + "@" + std::to_string(Frame())); }
};

}  // namespace Testing
