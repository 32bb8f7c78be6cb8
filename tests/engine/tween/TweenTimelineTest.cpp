/*
 * Runs tweens and sequences on the fixture's simulated 60 fps loop and reads the targets after a
 * counted number of frames, so 0.5 s is 30 frames and an end that comes one frame early or late
 * shows up. The runner makes the tweens and hands back handles, through which the tests shape
 * them, group them, end them early or ask whether they still run. Callbacks leave their marks in
 * local flags and counters, or as names in `Trace` where their order matters. Midway values are
 * compared with a tolerance, while end values are often compared exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "TweenFixture.h"

namespace {

using Engine::Ease;
using Testing::FakeLabel;
using Testing::TweenFixture;

class TweenTimelineTest : public TweenFixture {};

TEST_F(TweenTimelineTest, MoveEndsExactlyOnItsDurationAndNotAFrameEarlier) {
    Engine::SceneObject& box = Make("Box", {1.0f, 0.0f, 0.0f});
    bool done = false;
    Tweens.LocalMove(box, {3.0f, 0.0f, -2.0f}, 0.5).SetEase(Ease::Linear).OnComplete([&] { done = true; });

    // Half of the 30 frames in 0.5 s, so the linear move stands at x = 1 + 2 * 0.5 = 2 and z = -2
    // * 0.5 = -1.
    Loop.RunFrames(15);
    EXPECT_NEAR(box.LocalPosition().x, 2.0f, 1e-5f);
    EXPECT_NEAR(box.LocalPosition().z, -1.0f, 1e-5f);
    Loop.RunFrames(14);
    EXPECT_FALSE(done);
    EXPECT_LT(box.LocalPosition().x, 3.0f);
    Loop.RunFrames(1);
    EXPECT_TRUE(done);
    // An exact comparison: the last update has to leave the end value itself, not a sum that
    // rounds close to it.
    EXPECT_EQ(box.LocalPosition(), glm::vec3(3.0f, 0.0f, -2.0f));
}

TEST_F(TweenTimelineTest, WorldMoveReachesAWorldPointUnderAMovedParent) {
    Engine::SceneObject& parent = Make("Parent", {10.0f, 0.0f, 0.0f});
    Engine::SceneObject& child = World.CreateObject("Child", &parent);
    Tweens.Move(child, {0.0f, 0.0f, 5.0f}, 0.2);
    Loop.Advance(0.2);
    EXPECT_NEAR(glm::distance(child.Position(), glm::vec3(0.0f, 0.0f, 5.0f)), 0.0f, 1e-5f);
    // The parent stands at x = 10, so world x = 0 is -10 in the child's local space. A move that
    // took the point as local would leave 0 here.
    EXPECT_NEAR(child.LocalPosition().x, -10.0f, 1e-5f);
}

TEST_F(TweenTimelineTest, JumpIsAtItsHeightAtHalfTimeAndLandsExactly) {
    Engine::SceneObject& crystal = Make("Crystal");
    const glm::vec3 landing(4.0f, 0.0f, 2.0f);
    Tweens.LocalJump(crystal, landing, 2.0f, 1, 1.0);

    // The peak is followed frame by frame, because the height at frame 30 alone would not show an
    // arc that had gone higher before it.
    float highest = 0.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        Loop.RunFrames(1);
        highest = std::max(highest, crystal.LocalPosition().y);
    }
    EXPECT_NEAR(crystal.LocalPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(highest, 2.0f, 1e-5f);
    // The default ease shapes the travel: OutQuad is 3/4 of the way at half time.
    EXPECT_NEAR(crystal.LocalPosition().x, 3.0f, 1e-5f);
    // Frame 59 of 60: the crystal is still in the air, so the landing comes with the last frame
    // and not before.
    Loop.RunFrames(29);
    EXPECT_GT(crystal.LocalPosition().y, 0.0f);
    Loop.RunFrames(1);
    EXPECT_EQ(crystal.LocalPosition(), landing);
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
}

TEST_F(TweenTimelineTest, SeveralJumpsTouchTheGroundBetweenArcs) {
    Engine::SceneObject& ball = Make("Ball");
    // It lands where it starts, so just the height changes. Two arcs in 1 s take 30 frames each:
    // the peaks are at frames 15 and 45, and the ground between them is at frame 30.
    Tweens.LocalJump(ball, {0.0f, 0.0f, 0.0f}, 1.0f, 2, 1.0).SetEase(Ease::Linear);
    Loop.RunFrames(15);
    EXPECT_NEAR(ball.LocalPosition().y, 1.0f, 1e-5f);
    Loop.RunFrames(15);
    EXPECT_NEAR(ball.LocalPosition().y, 0.0f, 1e-5f);
    Loop.RunFrames(15);
    EXPECT_NEAR(ball.LocalPosition().y, 1.0f, 1e-5f);
}

TEST_F(TweenTimelineTest, AppendRunsAfterwardsJoinRunsAlongside) {
    // What to expect of one way of adding the scale. The two `AtQuarter` values are read after 12
    // frames (0.2 s) and `ScaleAtHalf` after 24 (0.4 s), in both cases alike.
    struct Case {
        bool Join;
        float MoveAtQuarter;
        float ScaleAtQuarter;
        float ScaleAtHalf;
        // Seconds for the whole sequence: two parts of 0.2 s add up to 0.4 when appended and
        // overlap to 0.2 when joined.
        double Length;
    };
    // 0.2 s move to x = 1, and a 0.2 s scale to 3, both linear.
    const Case cases[] = {{false, 1.0f, 1.0f, 3.0f, 0.4}, {true, 1.0f, 3.0f, 3.0f, 0.2}};
    for (const Case& c : cases) {
        Engine::SceneObject& target = Make(c.Join ? "Joined" : "Appended");
        Engine::SequenceHandle sequence = Tweens.Sequence();
        sequence.Append(Tweens.LocalMove(target, {1.0f, 0.0f, 0.0f}, 0.2).SetEase(Ease::Linear));
        // Made outside the chain so that either branch can place the same tween. It has to be
        // placed before a frame runs, as a started tween is refused.
        const Engine::TweenHandle scale = Tweens.Scale(target, glm::vec3(3.0f), 0.2).SetEase(Ease::Linear);
        if (c.Join) {
            sequence.Join(scale);
        } else {
            sequence.Append(scale);
        }
        EXPECT_DOUBLE_EQ(sequence.Duration(), c.Length) << c.Join;
        Loop.RunFrames(6);
        EXPECT_NEAR(target.LocalPosition().x, 0.5f, 1e-5f) << c.Join;
        // After 0.1 s a joined scale is halfway from 1 to 3, at 2, while an appended one still
        // waits for the move to end and leaves 1.
        EXPECT_NEAR(target.LocalScale().x, c.Join ? 2.0f : 1.0f, 1e-5f) << c.Join;
        Loop.RunFrames(6);
        EXPECT_EQ(target.LocalPosition().x, c.MoveAtQuarter) << c.Join;
        EXPECT_NEAR(target.LocalScale().y, c.ScaleAtQuarter, 1e-5f) << c.Join;
        // Brings the time to 0.4 s, when the appended scale ends. The joined sequence has been
        // over since 0.2 s, and its scale must simply have stayed at 3.
        Loop.RunFrames(12);
        EXPECT_EQ(target.LocalScale().z, c.ScaleAtHalf) << c.Join;
        EXPECT_FALSE(sequence.IsActive()) << c.Join;
    }
}

TEST_F(TweenTimelineTest, ReceivedAmountPopUpSequenceLastsOnePointOneSeconds) {
    Engine::SceneObject& popup = Make("PopUp", {0.0f, 1.0f, 0.0f});
    FakeLabel& text = popup.AddComponent<FakeLabel>(0.5f);
    FakeLabel& image = popup.AddComponent<FakeLabel>(1.0f);
    // The scale has to be zero before the sequence runs, since the joined tween grows from
    // whatever scale it finds.
    popup.SetLocalScale(glm::vec3(0.0f));

    Engine::SequenceHandle sequence = Tweens.Sequence();
    sequence.Append(Tweens.LocalMove(popup, {0.0f, 2.0f, 0.0f}, 0.25).SetRelative())
        .Join(Tweens.Scale(popup, glm::vec3(1.0f), 0.25))
        .Append(Tweens.Fade(text, 1.0f, 0.35))
        .Append(Tweens.Fade(text, 0.0f, 0.5))
        .Join(Tweens.Fade(image, 0.0f, 0.5));
    int completions = 0;
    // The completion destroys the object that the sequence has been driving, so the runner has to
    // cope with losing a target inside its own callback.
    sequence.OnComplete([&] {
        ++completions;
        popup.Destroy();
    });
    // 0.25 + 0.35 + 0.5 = 1.1 s, which is 66 frames. The joined parts run beside the ones before
    // them and add nothing.
    EXPECT_NEAR(sequence.Duration(), 1.1, 1e-9);
    // Taken while the object lives: once the completion has destroyed it, `popup` must no longer
    // be used, and the handle can still be asked.
    const Engine::ObjectHandle handle = popup.Handle();

    Loop.RunFrames(15);
    // The move is relative, so the end is the starting y of 1 plus 2, not 2.
    EXPECT_NEAR(popup.LocalPosition().y, 3.0f, 1e-5f);
    EXPECT_EQ(popup.LocalScale(), glm::vec3(1.0f));
    EXPECT_FLOAT_EQ(text.Alpha(), 0.5f);
    // 21 frames are the 0.35 s of the first fade. The image keeps its alpha of 1 because its own
    // fade belongs to the next step.
    Loop.RunFrames(21);
    EXPECT_FLOAT_EQ(text.Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(image.Alpha(), 1.0f);
    // 29 of the last 30 frames, so that the next single frame is the one that completes the
    // sequence.
    Loop.RunFrames(29);
    EXPECT_GT(image.Alpha(), 0.0f);
    EXPECT_EQ(completions, 0);
    Loop.RunFrames(1);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(handle.IsAlive());
    // Further frames show that an ended sequence does not call its completion again.
    Loop.RunFrames(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTimelineTest, CompleteJumpsToTheEndAndRunsTheCallbackOnce) {
    Engine::SceneObject& box = Make("Box");
    int calls = 0;
    Engine::TweenHandle move = Tweens.LocalMove(box, {5.0f, 0.0f, 0.0f}, 2.0).OnComplete([&] { ++calls; });
    Loop.RunFrames(3);
    move.Complete();
    EXPECT_EQ(box.LocalPosition(), glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(move.IsActive());
    // On a tween that has already ended both calls do nothing. The 3 s after them pass the time at
    // which the move would have ended by itself, and the callback still has run just once.
    move.Complete();
    move.Kill();
    Loop.Advance(3.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(box.LocalPosition(), glm::vec3(5.0f, 0.0f, 0.0f));
}

TEST_F(TweenTimelineTest, CompletingASequenceRunsEveryPendingCallbackInTimelineOrder) {
    Engine::SceneObject& box = Make("Box");
    Engine::SequenceHandle sequence = Tweens.Sequence();
    sequence.Append(Tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.1).OnComplete([&] { Mark("first"); }))
        .AppendCallback([&] { Mark("callback"); })
        .Append(Tweens.ScaleY(box, 4.0f, 0.5).OnComplete([&] { Mark("second"); }))
        .OnComplete([&] { Mark("sequence"); });
    // 8 frames are about 0.13 s: the move ended at 0.1 s and the callback placed there has run,
    // while the scale, due to end at 0.6 s, is under way.
    Loop.RunFrames(8);
    ASSERT_EQ(Trace, (std::vector<std::string>{"first", "callback"}));
    // What already ran must not run again. What is pending follows in time order, with the
    // sequence's own completion last.
    sequence.Complete();
    EXPECT_EQ(Trace, (std::vector<std::string>{"first", "callback", "second", "sequence"}));
    EXPECT_EQ(box.LocalScale(), glm::vec3(1.0f, 4.0f, 1.0f));
    Loop.Advance(1.0);
    EXPECT_EQ(Trace.size(), 4u);
}

TEST_F(TweenTimelineTest, CompleteBeforeTheFirstUpdateStartsFromTheCurrentValue) {
    Engine::SceneObject& box = Make("Box", {2.0f, 0.0f, 0.0f});
    Engine::TweenHandle move = Tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.5).SetRelative();
    // No update has run yet to take a start value, so completing has to take it: x = 2 + 1 = 3.
    // Without that the relative offset would have nothing to be added to.
    move.Complete();
    EXPECT_EQ(box.LocalPosition(), glm::vec3(3.0f, 0.0f, 0.0f));
}

TEST_F(TweenTimelineTest, KillStopsWhereItStandsWithoutACallback) {
    Engine::SceneObject& box = Make("Box");
    bool called = false;
    Engine::SequenceHandle sequence = Tweens.Sequence();
    Engine::TweenHandle move = Tweens.LocalMove(box, {6.0f, 0.0f, 0.0f}, 1.0).SetEase(Ease::Linear);
    sequence.Append(move).AppendCallback([&] { called = true; }).OnComplete([&] { called = true; });
    // Half of the 60 frames: the linear move stands at 6 * 0.5 = 3, and the kill has to leave it
    // there.
    Loop.RunFrames(30);
    // A tween inside a sequence kills the whole sequence.
    move.Kill();
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    // Well past the 1 s the sequence would have lasted, so a callback that was merely postponed
    // would have run by now.
    Loop.Advance(2.0);
    EXPECT_FALSE(called);
    EXPECT_NEAR(box.LocalPosition().x, 3.0f, 1e-5f);
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
}

TEST_F(TweenTimelineTest, DestroyedTargetEndsItsTweensWithoutCallbacks) {
    Engine::SceneObject& piece = Make("Piece");
    Engine::SceneObject& other = Make("Other");
    int calls = 0;
    // `piece` is tied to three tweens in different ways: as the target of this one, as the target
    // of a later item in a sequence, and through a link.
    Engine::TweenHandle lone = Tweens.LocalMove(piece, {1.0f, 0.0f, 0.0f}, 0.5).OnComplete([&] { ++calls; });
    Engine::SequenceHandle sequence = Tweens.Sequence();
    // This item ends at frame 6, so at frame 10 the sequence is already moving `piece`.
    sequence.Append(Tweens.Scale(other, glm::vec3(2.0f), 0.1))
        .Append(Tweens.LocalMove(piece, {0.0f, 1.0f, 0.0f}, 0.5))
        .OnComplete([&] { ++calls; });
    // Its target `other` lives on, so nothing but the link can end this tween.
    Engine::TweenHandle linked = Tweens.Scale(other, glm::vec3(3.0f), 0.5).LinkTo(piece).OnComplete([&] { ++calls; });
    Loop.RunFrames(10);
    piece.Destroy();
    Loop.Advance(1.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(lone.IsActive());
    EXPECT_FALSE(sequence.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
    // Complete on a tween whose target is gone does nothing either.
    lone.Complete();
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTimelineTest, TargetDestroyedByAnEarlierCallbackInTheSameFrameIsNotWritten) {
    Engine::SceneObject& popup = Make("PopUp");
    Engine::SceneObject& trigger = Make("Trigger");
    bool laterCalled = false;
    // Negative means not recorded yet. The move goes from 0 to 1, so a real x is never below zero.
    float writtenAfterDestroy = -1.0f;
    // Both moves end at frame 6. This one was created first, so its callback destroys `popup`
    // before the second move has its turn in that update.
    Tweens.LocalMove(trigger, {1.0f, 0.0f, 0.0f}, 0.1).OnComplete([&] { popup.Destroy(); });
    Tweens.LocalMove(popup, {1.0f, 0.0f, 0.0f}, 0.1).OnComplete([&] { laterCalled = true; });
    // Runs after the tweens, while the destroyed object is still in memory.
    Engine::Subscription probe = Scheduler.EndOfFrame([&] {
        // Records one value, the first one seen after the destruction.
        if (popup.IsDestroyed() && writtenAfterDestroy < 0.0f) writtenAfterDestroy = popup.LocalPosition().x;
    });
    Loop.RunFrames(6);
    // The probe holds a reference to `popup`, which does not outlive the frame that destroyed it,
    // so it must not run again.
    probe.Dispose();
    EXPECT_FALSE(laterCalled);
    // Left where frame 5 put it.
    EXPECT_GT(writtenAfterDestroy, 0.5f);
    // With the default OutQuad, frame 5 of 6 leaves x at 1 - (1/6)^2, about 0.97. A write in frame
    // 6 would have made it 1.
    EXPECT_LT(writtenAfterDestroy, 1.0f);
}

// The runner trusts targets it saw alive until some object is destroyed; a
// dead object that comes into a tween after that look (a link, a sequence's
// new item) still ends it on the next update, no other object dying meanwhile.
TEST_F(TweenTimelineTest, ADeadObjectJoiningATweenAlreadySeenAliveEndsIt) {
    struct Case {
        const char* How;
        // A plain function pointer, which the lambdas below can become because they capture
        // nothing; what they need comes in as arguments.
        void (*Join)(Engine::TweenRunner& tweens, Engine::SequenceHandle& tween, Engine::SceneObject& dead);
    };
    const Case cases[] = {
        {"linked to it", [](auto&, Engine::SequenceHandle& tween, Engine::SceneObject& dead) { tween.LinkTo(dead); }},
        {"a tween on it appended",
         [](Engine::TweenRunner& tweens, Engine::SequenceHandle& tween, Engine::SceneObject& dead) {
             // `dead` was destroyed earlier in this same update and is freed at the end of the
             // frame, so the reference can still be used here.
             tween.Append(tweens.LocalMove(dead, {1.0f, 0.0f, 0.0f}, 0.1));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        Engine::SceneObject& piece = Make("Piece");
        Engine::SceneObject& doomed = Make("Doomed");
        const Engine::ObjectHandle doomedHandle = doomed.Handle();
        // In one update: the first tween ends and destroys `doomed`, the
        // waiting sequence is then seen alive, and the last tween ends and
        // brings the dead object into the sequence.
        Tweens.LocalMove(piece, {1.0f, 0.0f, 0.0f}, 0.1).OnComplete([&] { doomed.Destroy(); });
        Engine::SequenceHandle sequence = Tweens.Sequence();
        // The delay keeps the sequence waiting at frame 6. Once started it would refuse the
        // appended item, and that case could not be tried.
        sequence.Append(Tweens.ScaleX(piece, 2.0f, 0.5)).SetDelay(1.0);
        bool completed = false;
        sequence.OnComplete([&] { completed = true; });
        Tweens.LocalMove(piece, {2.0f, 0.0f, 0.0f}, 0.1).OnComplete([&] { c.Join(Tweens, sequence, doomed); });
        Loop.RunFrames(6);  // the frame both short tweens end in
        ASSERT_FALSE(doomedHandle.IsAlive()) << "destroyed, and freed at the end of that frame";
        EXPECT_TRUE(sequence.IsActive()) << "ended no earlier than the next update";
        Loop.RunFrames(1);
        EXPECT_FALSE(sequence.IsActive());
        // Longer than the 1 s delay and the 0.5 s scale together, so a sequence that had survived
        // would have completed by now.
        Loop.Advance(2.0);
        EXPECT_FALSE(completed);
        // Clears the scene for the next case. The object goes at the end of a frame, so one more
        // frame is run.
        piece.Destroy();
        Loop.RunFrames(1);
    }
}

TEST_F(TweenTimelineTest, TheTweenCreatedLaterWinsOnTheSameProperty) {
    struct Case {
        float EarlierTarget;
        float LaterTarget;
    };
    // The second case mirrors the signs, so a rule by which the larger or the smaller value wins
    // would fail one of the two.
    for (const Case c : {Case{12.0f, -6.0f}, Case{-12.0f, 6.0f}}) {
        Engine::SceneObject& box = Make("Box");
        // The earlier runs 1 s, the later 0.5 s; both linear, both created now.
        Tweens.LocalMove(box, {c.EarlierTarget, 0.0f, 0.0f}, 1.0).SetEase(Ease::Linear);
        Tweens.LocalMove(box, {c.LaterTarget, 0.0f, 0.0f}, 0.5).SetEase(Ease::Linear);
        Loop.RunFrames(15);
        // The later took its start from where the earlier had just put the
        // box in the first update, and has been applied last ever since.
        const float laterStart = c.EarlierTarget / 60.0f;
        // For 12 and -6: the earlier tween puts the box at 12 / 60 = 0.2 in frame 1, and the later
        // one, halfway at frame 15, gives 0.2 - 6.2 * 0.5 = -2.9.
        EXPECT_NEAR(box.LocalPosition().x, laterStart + (c.LaterTarget - laterStart) * 0.5f, 1e-4f);
        Loop.RunFrames(15);
        EXPECT_EQ(box.LocalPosition().x, c.LaterTarget);
        // Once the later has ended, the earlier, still running, drives again.
        Loop.RunFrames(1);
        // Frame 31 of the earlier tween's 60, so 12 gives 6.2. It kept counting time while its
        // values were being overwritten, and does not resume from where it was covered.
        EXPECT_NEAR(box.LocalPosition().x, c.EarlierTarget * 31.0f / 60.0f, 1e-4f);
        Loop.RunFrames(29);
        EXPECT_EQ(box.LocalPosition().x, c.EarlierTarget);
    }
}

TEST_F(TweenTimelineTest, ANewerScaleStartsFromWhereverTheOlderLeftIt) {
    Engine::SceneObject& plane = Make("Plane");
    Tweens.Scale(plane, glm::vec3(2.0f), 0.2).SetEase(Ease::Linear);
    Loop.RunFrames(6);
    ASSERT_NEAR(plane.LocalScale().x, 1.5f, 1e-5f);
    // Created while the first runs, and not stopping it: it starts in the
    // next update from where the first has put the plane in that update, and,
    // applied last, decides the value from then on.
    Tweens.Scale(plane, glm::vec3(1.0f), 0.2).SetEase(Ease::Linear);
    Loop.RunFrames(6);
    // The older tween is at frame 7 of 12 in the update where the newer one starts, so the start
    // is 1 + 7/12, not the 1.5 seen when it was created.
    const float newerStart = 1.0f + 7.0f / 12.0f;
    // The older tween ends in this same frame and puts 2 there. The newer one, halfway and applied
    // after it, still decides: about 1.29.
    EXPECT_NEAR(plane.LocalScale().x, newerStart + (1.0f - newerStart) * 0.5f, 1e-5f);
    Loop.RunFrames(6);
    EXPECT_EQ(plane.LocalScale(), glm::vec3(1.0f));
}

TEST_F(TweenTimelineTest, TweensRunOnInactiveObjects) {
    Engine::SceneObject& hidden = Make("Hidden");
    hidden.SetActive(false);
    Engine::SceneObject& parent = Make("Parent");
    Engine::SceneObject& child = World.CreateObject("Child", &parent);
    // The child itself is never switched off, only its parent, so both ways of being inactive are
    // covered.
    parent.SetActive(false);
    bool done = false;
    Tweens.Scale(hidden, glm::vec3(0.0f), 0.1);
    Tweens.LocalMove(child, {0.0f, 3.0f, 0.0f}, 0.1).OnComplete([&] { done = true; });
    Loop.RunFrames(6);
    EXPECT_EQ(hidden.LocalScale(), glm::vec3(0.0f));
    EXPECT_EQ(child.LocalPosition(), glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(done);
}

TEST_F(TweenTimelineTest, ATweenCreatedInAFrameShowsItsStartThenAndEndsItsDurationLater) {
    Engine::SceneObject& box = Make("Box");
    Engine::TweenHandle move;
    std::int64_t doneAt = 0;
    // The timer fires inside frame 30, so the tween is born while a frame is running and not
    // between two frames as in the other tests.
    Engine::Subscription timer = Scheduler.After(0.5, [&] {
        move = Tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.5).OnComplete([&] { doneAt = Frame(); });
    });
    Loop.RunFrames(30);
    ASSERT_TRUE(move.IsActive());
    // The frame that creates the tween uses up none of its 0.5 s. If it counted, x would already
    // be above 0 here and the end would come at frame 59.
    EXPECT_EQ(box.LocalPosition().x, 0.0f);
    Loop.RunFrames(30);
    EXPECT_EQ(doneAt, 60);
}

TEST_F(TweenTimelineTest, DelayAndRelativeEnds) {
    Engine::SceneObject& box = Make("Box", {1.0f, 1.0f, 1.0f});
    Tweens.LocalMove(box, {0.0f, 2.0f, 0.0f}, 0.25).SetRelative().SetDelay(0.5);
    // The delay is just over and the move has not advanced yet. The 0.25 s after it are the full
    // duration, which the delay does not shorten.
    Loop.Advance(0.5);
    EXPECT_EQ(box.LocalPosition(), glm::vec3(1.0f));
    Loop.Advance(0.25);
    EXPECT_EQ(box.LocalPosition(), glm::vec3(1.0f, 3.0f, 1.0f));
}

TEST_F(TweenTimelineTest, ScalesPerAxisLeaveTheOtherAxesToOthers) {
    Engine::SceneObject& piece = Make("Piece");
    Tweens.ScaleX(piece, 0.5f, 0.2);
    Tweens.ScaleY(piece, 2.0f, 0.1);
    Tweens.ScaleZ(piece, 0.0f, 0.3);
    // The tweens end at different times: y at frame 6, x at frame 12, z at frame 18. One that
    // wrote the whole vector would overwrite the axes of the others on the way.
    Loop.RunFrames(6);
    EXPECT_EQ(piece.LocalScale().y, 2.0f);
    Loop.RunFrames(12);
    EXPECT_EQ(piece.LocalScale(), glm::vec3(0.5f, 2.0f, 0.0f));
}

TEST_F(TweenTimelineTest, LookAtEndsFacingThePoint) {
    Engine::SceneObject& piece = Make("Piece", {1.0f, 0.0f, 1.0f});
    Tweens.LookAt(piece, {4.0f, 0.0f, 5.0f}, 0.05);
    Loop.RunFrames(3);
    // The way from (1, 0, 1) to (4, 0, 5) is (3, 0, 4), of length 5, so the unit direction is
    // (0.6, 0, 0.8).
    EXPECT_NEAR(glm::distance(piece.Forward(), glm::vec3(0.6f, 0.0f, 0.8f)), 0.0f, 1e-5f);
    // Looking at its own position leaves the rotation alone.
    const glm::quat before = piece.Rotation();
    // From its own position the direction has length zero, and there is nothing to turn towards.
    Tweens.LookAt(piece, piece.Position(), 0.05);
    Loop.RunFrames(3);
    // The dot product of two unit quaternions is 1 when they are the same rotation.
    EXPECT_NEAR(glm::dot(piece.Rotation(), before), 1.0f, 1e-5f);
}

TEST_F(TweenTimelineTest, FadeDrivesAnAlphaTarget) {
    Engine::SceneObject& label = Make("Label");
    FakeLabel& text = label.AddComponent<FakeLabel>(1.0f);
    Tweens.Fade(text, 0.0f, 0.5).SetEase(Ease::Linear);
    Loop.RunFrames(15);
    EXPECT_NEAR(text.Alpha(), 0.5f, 1e-5f);
    Loop.RunFrames(15);
    EXPECT_EQ(text.Alpha(), 0.0f);
}

TEST_F(TweenTimelineTest, IntervalsAndInsertedItemsKeepTheirPlaceOnTheTimeline) {
    Engine::SceneObject& box = Make("Box");
    Engine::SequenceHandle sequence = Tweens.Sequence();
    // The items are added out of time order on purpose: the interval and its callback reach 0.5 s
    // first, then items are inserted at 0.25 s and 0.1 s.
    sequence.AppendInterval(0.5)
        .AppendCallback([&] { MarkAtFrame("after-interval"); })
        .InsertCallback(0.25, [&] { MarkAtFrame("inserted-callback"); })
        .Insert(0.1, Tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.1).OnComplete([&] { MarkAtFrame("move"); }))
        .OnComplete([&] { MarkAtFrame("end"); });
    // The inserted items end at 0.2 s and 0.25 s, inside the interval, so they do not lengthen the
    // sequence.
    EXPECT_DOUBLE_EQ(sequence.Duration(), 0.5);
    Loop.Advance(1.0);
    // Frames follow from the times: the move ends at 0.1 + 0.1 = 0.2 s, frame 12. At frame 30 the
    // callback placed at the end still comes before the completion.
    EXPECT_EQ(Trace, (std::vector<std::string>{"move@12", "inserted-callback@15", "after-interval@30", "end@30"}));
}

TEST_F(TweenTimelineTest, NestedSequencesRunInsideTheirParent) {
    Engine::SceneObject& box = Make("Box");
    Engine::SequenceHandle inner = Tweens.Sequence();
    inner.Append(Tweens.ScaleX(box, 2.0f, 0.1)).Append(Tweens.ScaleX(box, 1.0f, 0.1));
    inner.OnComplete([&] { MarkAtFrame("inner"); });
    Engine::SequenceHandle outer = Tweens.Sequence();
    outer.AppendInterval(0.1).Append(inner).OnComplete([&] { MarkAtFrame("outer"); });
    EXPECT_DOUBLE_EQ(outer.Duration(), 0.3);
    // Frame 12 is 0.2 s: the outer interval and the first inner scale, 0.1 s each, have just
    // passed.
    Loop.RunFrames(12);
    EXPECT_EQ(box.LocalScale().x, 2.0f);
    Loop.RunFrames(6);
    EXPECT_EQ(box.LocalScale().x, 1.0f);
    // Both end in frame 18, and the inner completion runs first.
    EXPECT_EQ(Trace, (std::vector<std::string>{"inner@18", "outer@18"}));
}

TEST_F(TweenTimelineTest, PulseChainedFromACompletionReturnsOnTime) {
    Engine::SceneObject& amount = Make("Amount");
    Tweens.Scale(amount, {1.4f, 1.4f, 1.0f}, 0.1).OnComplete([&] {
        // Created inside a callback, while the runner is updating. It ends 6 frames after that
        // one, at frame 12, so a chain of tweens gathers no drift.
        Tweens.Scale(amount, glm::vec3(1.0f), 0.1).OnComplete([&] { MarkAtFrame("back"); });
    });
    Loop.RunFrames(6);
    EXPECT_NEAR(amount.LocalScale().x, 1.4f, 1e-6f);
    EXPECT_TRUE(Tweens.IsTweening(amount));
    Loop.RunFrames(6);
    EXPECT_EQ(amount.LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(Trace, std::vector<std::string>{"back@12"});
    EXPECT_FALSE(Tweens.IsTweening(amount));
}

TEST_F(TweenTimelineTest, ACallbackThatThrowsIsLoggedAndTheOthersGoOn) {
    Engine::SceneObject& box = Make("Box");
    // Ends in the same frame as the scale below but is created first, so its exception comes
    // before the other's completion is due.
    Tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.1).OnComplete([] { throw std::runtime_error("view gone wrong"); });
    bool second = false;
    Tweens.Scale(box, glm::vec3(2.0f), 0.1).OnComplete([&] { second = true; });
    Loop.RunFrames(6);
    EXPECT_TRUE(second);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, "view gone wrong"), 1);
}

TEST_F(TweenTimelineTest, KillByObjectAndCompleteByObject) {
    Engine::SceneObject& a = Make("A");
    Engine::SceneObject& b = Make("B");
    int calls = 0;
    Tweens.LocalMove(a, {1.0f, 0.0f, 0.0f}, 1.0).OnComplete([&] { ++calls; });
    Engine::SequenceHandle sequence = Tweens.Sequence();
    sequence.Append(Tweens.Scale(b, glm::vec3(2.0f), 0.5)).Append(Tweens.Scale(a, glm::vec3(3.0f), 0.5));
    sequence.OnComplete([&] { ++calls; });
    Tweens.Scale(b, glm::vec3(5.0f), 1.0).OnComplete([&] { ++calls; });
    Loop.RunFrames(1);
    // With `true` the tweens end by completing. The count is 2: the move, and the sequence as one,
    // which is caught through its second item although the first works on `b`.
    EXPECT_EQ(Tweens.Kill(a, true), 2u);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(a.LocalPosition().x, 1.0f);
    // That item had not begun after one frame, so completing the sequence has to carry it through
    // to its end.
    EXPECT_EQ(a.LocalScale().x, 3.0f);
    // Just the lone scale on `b` is left, since the sequence is gone. Without the second argument
    // it is killed silently, and `calls` stays at 2.
    EXPECT_EQ(Tweens.Kill(b), 1u);
    EXPECT_EQ(Tweens.ActiveCount(), 0u);
    Loop.Advance(1.0);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenTimelineTest, SequencesRefuseItemsOnceStartedOrAlreadyPlaced) {
    Engine::SceneObject& box = Make("Box");
    Engine::TweenHandle running = Tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 1.0);
    Engine::SequenceHandle sequence = Tweens.Sequence();
    Engine::TweenHandle placed = Tweens.Scale(box, glm::vec3(2.0f), 1.0);
    sequence.Append(placed);
    EXPECT_THROW(Tweens.Sequence().Append(placed), std::logic_error);
    EXPECT_THROW(sequence.Append(sequence), std::logic_error);
    // Once inside a sequence a tween has its place on the timeline, and a delay of its own is
    // refused.
    EXPECT_THROW(placed.SetDelay(1.0), std::logic_error);
    // One frame starts both the lone move and the sequence. From here the refusals are about
    // having started, no longer about being placed.
    Loop.RunFrames(1);
    EXPECT_THROW(Tweens.Sequence().Append(running), std::logic_error);
    EXPECT_THROW(sequence.Append(Tweens.ScaleX(box, 1.0f, 1.0)), std::logic_error);
    EXPECT_THROW(sequence.AppendInterval(1.0), std::logic_error);
}

TEST_F(TweenTimelineTest, HandlesStaySafeAfterTheirTweenAndTheirRunner) {
    Engine::SceneObject& box = Make("Box");
    // A handle that never had a tween answers like one whose tween has ended: inactive, zero long,
    // and deaf to calls.
    Engine::TweenHandle empty;
    EXPECT_FALSE(empty.IsActive());
    empty.Kill();
    empty.Complete();
    EXPECT_EQ(empty.Duration(), 0.0);

    Engine::TweenHandle old = Tweens.LocalMove(box, {1.0f, 0.0f, 0.0f}, 0.1);
    // The move ends at frame 6; the seventh frame leaves it well behind before a new one is made.
    Loop.RunFrames(7);
    // Its slot is reused by the next tween; the old handle must not reach it.
    Engine::TweenHandle next = Tweens.LocalMove(box, {2.0f, 0.0f, 0.0f}, 0.1);
    old.Kill();
    EXPECT_TRUE(next.IsActive());
    EXPECT_FALSE(old.IsActive());

    Engine::TweenHandle orphan;
    {
        // Destroyed at the closing brace with its tween still running, so the handle outlives the
        // runner it points into.
        Engine::TweenRunner local(Scheduler, Generator);
        orphan = local.LocalMove(box, {3.0f, 0.0f, 0.0f}, 1.0);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.Complete();
    // Setters on such a handle do nothing either, and still return something to chain on.
    orphan.SetEase(Ease::Linear).OnComplete([] {});
}

}  // namespace
