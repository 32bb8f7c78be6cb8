#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "content/ContentRecordRefused.h"
#include "engine/async/Delay.h"
#include "level/zone/InitializeOrLeaveOut.h"
#include "support/LoopFixture.h"

namespace {

// Starts on the next frame and then throws what the case says.
class ThrowingContent final : public Tidewren::Tools::BaseDisposable, public Tidewren::IAsyncInitializer {
public:
    ThrowingContent(Engine::Scheduler& scheduler, std::function<void()> fail)
        : _scheduler(scheduler), _fail(std::move(fail)) {}
    Engine::Task<void> InitializeAsync() override {
        co_await Engine::NextFrame(_scheduler);
        if (_fail)
            _fail();
    }

private:
    Engine::Scheduler& _scheduler;
    std::function<void()> _fail;
};

struct LeaveOutCase {
    const char* Name;
    std::function<void()> Fail;
    bool Started;   // the task answers true
    bool LeftOut;   // it answers false, logged as left out
    bool PassesOn;  // the error leaves the task
};

class InitializeOrLeaveOutTest : public Testing::LoopFixture,
                                 public ::testing::WithParamInterface<LeaveOutCase> {};

// Only refused content is played past: a fault in the code, such as an
// index out of range, must not pass for a record the zone leaves out.
TEST_P(InitializeOrLeaveOutTest, OnlyARefusedRecordIsLeftOut) {
    const LeaveOutCase& row = GetParam();
    Tidewren::Tools::BaseDisposable zone;
    ThrowingContent content(Scheduler, row.Fail);
    auto start = Tidewren::InitializeOrLeaveOutAsync(zone, content, Log, "zone 1: trader 7");
    Loop.RunFrames(2);
    ASSERT_TRUE(start.IsDone());
    EXPECT_EQ(start.HasFailed(), row.PassesOn);
    if (row.PassesOn) {
        EXPECT_THROW(start.Result(), std::out_of_range);
    } else {
        EXPECT_EQ(start.Result(), row.Started);
    }
    EXPECT_EQ(Log.Contains("zone 1: trader 7 left out: no animal"), row.LeftOut);
    EXPECT_FALSE(Log.Contains("left out: vector")) << "a fault is never logged as a left-out record";
    content.Dispose();
    zone.Dispose();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, InitializeOrLeaveOutTest,
    ::testing::Values(LeaveOutCase{"Starts", nullptr, true, false, false},
                      LeaveOutCase{"Refused", [] { throw Tidewren::ContentRecordRefused("no animal"); },
                                   false, true, false},
                      LeaveOutCase{"IndexOutOfRange",
                                   [] { throw std::out_of_range("vector::_M_range_check"); }, false, false,
                                   true}),
    [](const ::testing::TestParamInfo<LeaveOutCase>& row) { return std::string(row.param.Name); });

}  // namespace
