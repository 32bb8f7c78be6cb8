/*
 * Checks that a worker runs its queued jobs one by one and in order, completes them before it is
 * destroyed, and survives a job that throws. Jobs reach the fixture's trace only by posting to the
 * scheduler, whose work the loop runs on the main thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/async/Worker.h"
#include "support/LoopFixture.h"

namespace {

using Testing::LoopFixture;
using WorkerTest = LoopFixture;

TEST_F(WorkerTest, JobsRunOneAtATimeInOrderAndPostBackToTheMainThread) {
    std::vector<int> order;  // written by the worker only, read after WaitIdle
    std::atomic<int> concurrent{0};
    std::atomic<bool> overlapped{false};
    {
        Engine::Worker worker(Scheduler);
        for (int i = 0; i < 50; ++i) {
            worker.Enqueue([&, i] {
                // fetch_add returns the count from before, so anything but 0 means another job is
                // still between the two calls.
                if (concurrent.fetch_add(1) != 0) overlapped = true;
                order.push_back(i);
                concurrent.fetch_sub(1);
                Scheduler.Post([this, i] { Mark(std::to_string(i)); });
            });
        }
        worker.WaitIdle();
        EXPECT_EQ(worker.Outstanding(), 0u);
    }
    EXPECT_FALSE(overlapped);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(Trace.empty()) << "results wait for the main thread";
    Loop.RunFrames(1);
    EXPECT_EQ(Trace.size(), 50u);
    EXPECT_EQ(Trace.front(), "0");
    EXPECT_EQ(Trace.back(), "49");
}

TEST_F(WorkerTest, DestructionFinishesQueuedJobs) {
    std::atomic<int> done{0};
    {
        Engine::Worker worker(Scheduler);
        for (int i = 0; i < 20; ++i) worker.Enqueue([&] { ++done; });
    }
    // The closing brace destroyed the worker, so all 20 jobs must have run by then without a
    // WaitIdle.
    EXPECT_EQ(done.load(), 20);
}

TEST_F(WorkerTest, AThrowingJobDoesNotStopTheWorker) {
    std::atomic<int> done{0};
    Engine::Worker worker(Scheduler);
    // An exception that escapes a thread's function ends the whole process, so the worker has to
    // catch it around the job.
    worker.Enqueue([] { throw std::runtime_error("bad job"); });
    worker.Enqueue([&] { ++done; });
    worker.WaitIdle();
    EXPECT_EQ(done.load(), 1);
}

}  // namespace
