/*
 * Checks the coroutine task: how values and exceptions travel through awaits, how many frames that
 * takes, and what becomes of a suspended task when its holder, owner or scope lets go. A task's
 * body starts running at the call and goes on to its first real wait; after that the fixture's
 * loop resumes it as frames or time pass. Bodies leave marks in the fixture's trace, so a missing
 * mark proves that the code behind a wait never ran. The worker tests add a second thread and a
 * hook that makes the loop wait for it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <thread>

#include "engine/async/Delay.h"
#include "engine/async/Task.h"
#include "engine/async/TaskScope.h"
#include "engine/async/Worker.h"
#include "support/LoopFixture.h"

namespace {

using Engine::Task;
using Testing::LoopFixture;

class TaskTest : public LoopFixture {
protected:
    Task<int> DelayedValue(double seconds, int value) {
        co_await Engine::Delay(Scheduler, seconds);
        co_return value;
    }
    // The wait comes first so that the exception is thrown on a later resume, not during the call
    // that creates the task.
    Task<int> Throwing(double seconds) {
        co_await Engine::Delay(Scheduler, seconds);
        throw std::runtime_error("deep failure");
    }
    Task<int> Middle(double seconds) {
        const int value = co_await Throwing(seconds);
        // Reached only if the await above swallowed the exception, so an empty trace shows that
        // this body was left at that point.
        Mark("middle went on");
        co_return value;
    }
    Task<std::string> Outer(double seconds) {
        try {
            co_await Middle(seconds);
        } catch (const std::runtime_error& error) {
            co_return std::string("caught ") + error.what();
        }
        co_return "no error";
    }
};

TEST_F(TaskTest, ExceptionPassesThroughTwoAwaits) {
    Task<std::string> task = Outer(0.05);
    // Nothing has moved the loop yet, so all three coroutines are suspended behind the one delay.
    EXPECT_FALSE(task.IsDone());
    Loop.Advance(0.1);
    ASSERT_TRUE(task.IsDone());
    EXPECT_EQ(task.Result(), "caught deep failure");
    EXPECT_TRUE(Trace.empty());
}

TEST_F(TaskTest, AwaitingAFinishedTaskContinuesAtOnce) {
    auto immediate = []() -> Task<int> { co_return 7; };
    auto awaiting = [&]() -> Task<int> {
        Task<int> done = immediate();
        EXPECT_TRUE(done.IsDone());
        const int value = co_await done;
        co_return value + 1;
    };
    Task<int> task = awaiting();
    // The loop never runs in this test. If awaiting a finished task went through the scheduler,
    // the task would still be pending here.
    ASSERT_TRUE(task.IsDone()) << "no suspension on a finished task";
    EXPECT_EQ(task.Result(), 8);
}

TEST_F(TaskTest, AChainOfAwaitedStepsCostsNoExtraFrames) {
    auto chain = [&]() -> Task<int> {
        int sum = 0;
        for (int i = 0; i < 5; ++i) {
            const int value = co_await DelayedValue(0, i);
            sum += value;
            MarkAtFrame("step");
        }
        co_return sum;
    };
    Task<int> task = chain();
    Loop.RunFrames(5);
    ASSERT_TRUE(task.IsDone());
    // The awaited values are 0 to 4, which add up to 10.
    EXPECT_EQ(task.Result(), 10);
    // Each zero delay is one frame; the awaits between the steps add none.
    EXPECT_EQ(Trace, (std::vector<std::string>{"step@1", "step@2", "step@3", "step@4", "step@5"}));
}

TEST_F(TaskTest, DestroyingASuspendedTaskDestroysItsFramesAndCancelsItsWaits) {
    auto probe = std::make_shared<int>(0);
    std::weak_ptr<int> watch = probe;
    {
        // The pointer is a parameter, so it lives in the coroutine's frame. A capture would live
        // in the lambda instead and say nothing about whether the frame was destroyed.
        auto holder = [&](std::shared_ptr<int> held) -> Task<int> {
            const int value = co_await DelayedValue(0.1, 1);
            *held = value;
            Mark("resumed");
            co_return value;
        };
        // Moving leaves the frame as the only owner. A copy kept in the probe would hold the value
        // alive and the weak pointer would never expire.
        Task<int> task = holder(std::move(probe));
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired()) << "the frame and what it held are gone";
    // Goes well past the 0.1 delay, so a wait that had not been cancelled would have fired by now.
    Loop.Advance(0.5);
    EXPECT_TRUE(Trace.empty()) << "the cancelled delay never resumes anything";
}

// An owner whose disposal is visible only through its lifetime pointer. WorkAsync has no check of
// its own, so the stop has to come from the task machinery when the wait ends.
struct Owner {
    std::shared_ptr<const int> Lifetime = std::make_shared<const int>(0);
    std::weak_ptr<const void> AsyncLifetime() const { return Lifetime; }
    void Dispose() { Lifetime.reset(); }

    Task<int> WorkAsync(Engine::Scheduler& scheduler, std::vector<std::string>& trace) {
        co_await Engine::Delay(scheduler, 0.1);
        trace.push_back("owner went on");
        co_return 5;
    }
};

TEST_F(TaskTest, MemberCoroutineStopsWhenItsOwnerIsDisposed) {
    Owner owner;
    Task<int> task = owner.WorkAsync(Scheduler, Trace);
    // The body is suspended in its delay at this point. Disposal does not end the task by itself
    // as far as this test looks; the checks come after the delay has passed.
    owner.Dispose();
    Loop.Advance(0.2);
    ASSERT_TRUE(task.IsDone());
    EXPECT_TRUE(task.IsCancelled());
    EXPECT_EQ(task.Result(), 0) << "a stopped task yields the default";
    EXPECT_TRUE(Trace.empty());

    // The same work with an owner that is not disposed runs to its end, so the stop above came
    // from Dispose and not from the delay.
    Owner alive;
    Task<int> running = alive.WorkAsync(Scheduler, Trace);
    Loop.Advance(0.2);
    EXPECT_EQ(running.Result(), 5);
}

TEST_F(TaskTest, ResettingATaskFromInsideItsRunningChainAbandonsIt) {
    // Declared before the body because the body resets it by reference while it runs.
    Task<void> task;
    auto body = [&]() -> Task<void> {
        co_await Engine::Delay(Scheduler, 0.05);
        // The frame being let go is the one executing, so it must last until its next suspension.
        // The first mark is therefore expected, and the second wait is never resumed.
        task.Reset();  // its holder lets go while it runs
        Mark("still running");
        co_await Engine::Delay(Scheduler, 0.05);
        Mark("never");
    };
    task = body();
    Loop.Advance(0.5);
    EXPECT_EQ(Trace, (std::vector<std::string>{"still running"}));
}

TEST_F(TaskTest, UnhandledExceptionsOfFireAndForgetTasksAreLogged) {
    Throwing(0.05).Detach(Log);
    // Wraps the throwing task in a void one, so here the exception crosses an await before the
    // scope sees it.
    auto failing = [&]() -> Task<void> { co_await Throwing(0.05); };
    Engine::TaskScope scope(Log);
    scope.Run(failing());
    // Only the scope's own task is counted, not the detached one.
    EXPECT_EQ(scope.PendingCount(), 1u);
    Loop.Advance(0.1);
    // One line comes from the detached task and one from the scope. A failed task also leaves the
    // scope's pending count.
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "unhandled exception in async task: deep failure"), 2);
    EXPECT_EQ(scope.PendingCount(), 0u);
}

TEST_F(TaskTest, DisposingAScopeDestroysItsSuspendedTasks) {
    Engine::TaskScope scope(Log);
    auto body = [&]() -> Task<void> {
        co_await Engine::Delay(Scheduler, 0.1);
        Mark("resumed");
    };
    scope.Run(body());
    scope.Run(body());
    // Two tasks are suspended in their delays here. Neither they nor the late one may reach the
    // mark.
    scope.Dispose();
    scope.Run(body());  // too late: destroyed at once
    Loop.Advance(0.5);
    EXPECT_TRUE(Trace.empty());
}

TEST_F(TaskTest, WorkerResultResumesOnTheMainThread) {
    Engine::Worker worker(Scheduler);
    // Makes a frame wait for the worker, so the result arrives in a known frame whatever the
    // thread timing. The hook refers to the local worker, so the loop must not run once that is
    // gone.
    Loop.Hooks().WaitForBackgroundWork = [&] { worker.WaitIdle(); };
    const auto mainThread = std::this_thread::get_id();
    std::thread::id jobThread;
    std::thread::id resumedOn;
    auto body = [&]() -> Task<int> {
        auto job = [&jobThread] {
            jobThread = std::this_thread::get_id();
            return 41;
        };
        const int value = co_await worker.Run(job);
        resumedOn = std::this_thread::get_id();
        MarkAtFrame("resumed");
        co_return value + 1;
    };
    Task<int> task = body();
    EXPECT_FALSE(task.IsDone()) << "never completes inside the call";
    Loop.RunFrames(1);
    ASSERT_TRUE(task.IsDone()) << "headless, the loop waits for the job in the same frame";
    EXPECT_EQ(task.Result(), 42);
    EXPECT_NE(jobThread, mainThread);
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_EQ(Trace, (std::vector<std::string>{"resumed@1"}));
}

TEST_F(TaskTest, WorkerExceptionIsRethrownToTheAwaitingCaller) {
    Engine::Worker worker(Scheduler);
    Loop.Hooks().WaitForBackgroundWork = [&] { worker.WaitIdle(); };
    auto body = [&]() -> Task<std::string> {
        // The return type is spelled out because a lambda that only throws would be deduced as
        // void.
        auto job = []() -> int { throw std::runtime_error("disk on fire"); };
        try {
            // The job throws on the worker's thread, where this try block cannot reach. The
            // exception has to be carried over and thrown again from the await.
            co_await worker.Run(job);
        } catch (const std::exception& error) {
            co_return error.what();
        }
        co_return "no error";
    };
    Task<std::string> task = body();
    Loop.RunFrames(1);
    EXPECT_EQ(task.Result(), "disk on fire");
}

TEST_F(TaskTest, DestroyedWaiterDropsTheWorkerResult) {
    Engine::Worker worker(Scheduler);
    Loop.Hooks().WaitForBackgroundWork = [&] { worker.WaitIdle(); };
    {
        auto body = [&]() -> Task<void> {
            auto job = [] { return 1; };
            co_await worker.Run(job);
            Mark("resumed");
        };
        // The task is destroyed at the closing brace, when its job may be queued, running or
        // already finished. The result must be dropped in each case.
        Task<void> task = body();
    }
    // The first frame waits for the worker, so the job has certainly ended before the trace is
    // checked.
    Loop.RunFrames(2);
    EXPECT_TRUE(Trace.empty());
}

}  // namespace
