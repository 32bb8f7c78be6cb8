#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/ContentWatch.h"
#include "engine/async/Worker.h"
#include "support/LoopFixture.h"
#include "support/WorkerGate.h"

namespace {

using Heapfield::CheckedContent;
using Heapfield::ContentRefused;

// What the fake folder answers; the test changes it between frames.
enum class Verdict { Passes, Refused, Throws };

// A watch on a fake folder, updated every frame from the loop's real time as
// the game does. The loop waits for the worker each frame, as headless runs
// do, unless a test holds the worker itself.
class ContentWatchTest : public Testing::LoopFixture {
protected:
    struct Folder {
        std::atomic<std::int64_t> Stamp{1};  // negative: the folder cannot be looked at
        std::atomic<Verdict> Answer{Verdict::Passes};
        std::atomic<int> Stamps{0};
        std::atomic<int> Checks{0};
    };

    void SetUp() override {
        Loop.Hooks().WaitForBackgroundWork = [this] { Work.WaitIdle(); };
        MakeWatch();
    }
    void TearDown() override { Work.WaitIdle(); }

    void MakeWatch() {
        Heapfield::ContentWatchSources sources{
            .Stamp = [folder = Fake]() -> std::optional<std::uint64_t> {
                ++folder->Stamps;
                const std::int64_t stamp = folder->Stamp;
                if (stamp < 0)
                    return std::nullopt;
                return static_cast<std::uint64_t>(stamp);
            },
            .Check = [folder = Fake]() -> CheckedContent {
                ++folder->Checks;
                switch (folder->Answer.load()) {
                    case Verdict::Refused:
                        throw ContentRefused(
                            {"levels/level1.json: zones[0]: fault " + std::to_string(folder->Stamp)});
                    case Verdict::Throws:
                        throw std::logic_error("a broken invariant in the checker");
                    case Verdict::Passes:
                        break;
                }
                CheckedContent checked;
                checked.Content.PlayerData.Player.StartCoinsAmount = static_cast<std::int32_t>(folder->Stamp);
                return checked;
            }};
        Watch = std::make_unique<Heapfield::ContentWatch>(
            Work, std::move(sources), [this](CheckedContent checked) {
                Passed.push_back(checked.Content.PlayerData.Player.StartCoinsAmount);
            });
        Updates = Scheduler.EveryFrame([this] { Watch->Update(Loop.Time().RealTime); });
    }

    std::shared_ptr<Folder> Fake = std::make_shared<Folder>();
    Engine::Worker Work{Scheduler};
    std::unique_ptr<Heapfield::ContentWatch> Watch;
    std::vector<std::int32_t> Passed;  // the stamp each passed content was made at
    Engine::Subscription Updates;
};

TEST_F(ContentWatchTest, LooksFourTimesASecondAndChecksNothingUnchanged) {
    EXPECT_EQ(Fake->Stamps, 1) << "the watch starts from the folder as it is";
    Loop.RunFrames(1);
    EXPECT_EQ(Fake->Stamps, 2) << "the first frame looks";
    Loop.RunFrames(14);  // to 0.25 s
    EXPECT_EQ(Fake->Stamps, 2);
    Loop.RunFrames(1);
    EXPECT_EQ(Fake->Stamps, 3);
    Loop.RunFrames(60 * 10 - 16);
    EXPECT_EQ(Fake->Stamps, 1 + 40);
    EXPECT_EQ(Fake->Checks, 0);
    EXPECT_EQ(Watch->ChecksDone(), 0u);
    EXPECT_TRUE(Passed.empty());
}

// Each change is checked once, within a look's period, and its outcome
// stands until a later change: faults stay until content passes again.
TEST_F(ContentWatchTest, EachChangeIsCheckedOnceAndFaultsStayUntilAPass) {
    struct Change {
        std::int64_t Stamp;
        Verdict Answer;
        std::vector<std::int32_t> Passed;
        std::size_t Faults;
    };
    const Change changes[] = {
        {2, Verdict::Passes, {2}, 0},  {3, Verdict::Refused, {2}, 1},
        {-1, Verdict::Passes, {2}, 1},  // the folder is away for a moment: nothing is checked
        {3, Verdict::Passes, {2}, 1},   // back as it was refused: not checked again
        {4, Verdict::Refused, {2}, 1}, {5, Verdict::Passes, {2, 5}, 0},
    };
    for (const Change& change : changes) {
        Fake->Stamp = change.Stamp;
        Fake->Answer = change.Answer;
        Loop.RunFrames(16);  // a look's period and a frame: the outcome is in
        EXPECT_EQ(Passed, change.Passed) << "stamp " << change.Stamp;
        EXPECT_EQ(Watch->Faults().size(), change.Faults) << "stamp " << change.Stamp;
        Loop.RunFrames(60);
        EXPECT_EQ(Watch->Faults().size(), change.Faults) << "stamp " << change.Stamp << ", a second later";
    }
    EXPECT_EQ(Fake->Checks, 4) << "stamps 2, 3, 4 and 5, each once";
    EXPECT_EQ(Watch->ChecksDone(), 4u);
}

TEST_F(ContentWatchTest, FaultsAreTheLatestChecksLines) {
    Fake->Answer = Verdict::Refused;
    Fake->Stamp = 7;
    Loop.RunFrames(16);
    EXPECT_EQ(Watch->Faults(), (std::vector<std::string>{"levels/level1.json: zones[0]: fault 7"}));
    Fake->Stamp = 8;
    Loop.RunFrames(16);
    EXPECT_EQ(Watch->Faults(), (std::vector<std::string>{"levels/level1.json: zones[0]: fault 8"}));
}

// A fault in the checker's code is not refused content: the loop's guard
// logs it, nothing passes, and the next change is checked as usual.
TEST_F(ContentWatchTest, AFaultInTheCheckIsLoggedByTheGuardAndTheWatchGoesOn) {
    Fake->Answer = Verdict::Throws;
    Fake->Stamp = 2;
    Loop.RunFrames(16);
    EXPECT_TRUE(Log.Contains("a broken invariant in the checker"));
    EXPECT_TRUE(Passed.empty());
    EXPECT_TRUE(Watch->Faults().empty());
    Loop.RunFrames(60);
    EXPECT_EQ(Fake->Checks, 1);
    Fake->Answer = Verdict::Passes;
    Fake->Stamp = 3;
    Loop.RunFrames(16);
    EXPECT_EQ(Passed, (std::vector<std::int32_t>{3}));
}

// In a window the loop never waits for the worker: behind a slow job the
// frames go on, no second look is queued behind the first, and the outcome
// arrives on whichever frame follows the job.
TEST_F(ContentWatchTest, ASlowLookNeitherStallsFramesNorPilesUp) {
    Loop.Hooks().WaitForBackgroundWork = nullptr;
    Fake->Stamp = 2;
    {
        Testing::WorkerGate gate(Work);
        Loop.RunFrames(120);
        EXPECT_EQ(Frame(), 120);
        EXPECT_EQ(Work.Outstanding(), 2u) << "the gate and one look";
        EXPECT_TRUE(Passed.empty());
        gate.Release();
        Work.WaitIdle();  // off the gate before it goes
    }
    Loop.RunFrames(1);
    EXPECT_EQ(Passed, (std::vector<std::int32_t>{2}));
    EXPECT_EQ(Fake->Checks, 1);
}

TEST_F(ContentWatchTest, AnOutcomeForAWatchThatWentIsDropped) {
    Loop.Hooks().WaitForBackgroundWork = nullptr;
    Fake->Stamp = 2;
    {
        Testing::WorkerGate gate(Work);
        Loop.RunFrames(1);
        Updates.Dispose();
        Watch.reset();
        gate.Release();
        Work.WaitIdle();
    }
    Loop.RunFrames(2);
    EXPECT_EQ(Fake->Checks, 1);
    EXPECT_TRUE(Passed.empty());
}

}  // namespace
