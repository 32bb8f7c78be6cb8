/*
 * Checks the text InputRecorder writes for a run: a line when the stick's direction changes and a
 * line for a button click. Scripted events pass through the UI first, then the AfterUi hook lets
 * the recorder look at the stick, and its lines gather in Out. Most tests parse that text back
 * into timeline entries and compare their times with the loop's own clock.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputRecorder.h"
#include "engine/input/RoutedUiFixture.h"

namespace {

using Engine::TimelineEntry;

// A stick over the lower half and a "Pause" button at the top; the recorder
// samples after the UI, as a run does.
class InputRecorderTest : public Testing::RoutedUiFixture {
protected:
    InputRecorderTest() {
        AddStick();
        AddButton("Pause", {480, 60});
        AfterUi = [this] { Recorder.RecordFrame(); };
    }

    std::vector<TimelineEntry> Lines() const { return Engine::InputTimeline::Parse(Out.str()).Entries(); }
    Engine::Ticks TimeOfFrame(std::int64_t frame) const { return Loop.SimulatedTime(frame); }

    std::ostringstream Out;
    // Declared after Out, because it is given the stream when constructed and members are built in
    // the order of their declaration.
    Engine::InputRecorder Recorder{Routes, Loop.Time(), Out};
};

TEST_F(InputRecorderTest, AnIdleRunWritesNothing) {
    Script.PointerDown(5, {20, 20}).PointerUp(6, {20, 20});  // above the stick, beside the button
    Loop.RunFrames(120);
    EXPECT_EQ(Out.str(), "");
    EXPECT_EQ(Recorder.LineCount(), 0u);
}

TEST_F(InputRecorderTest, OneLinePerChangeOfTheStickAndNoneWhileItIsHeld) {
    Script.PointerDown(2, {200, 700})
        .PointerMove(3, {250, 700})   // (0.5, 0)
        .PointerMove(5, {250, 700})   // the same place: no change
        .PointerMove(8, {200, 650})   // (0, 0.5)
        .PointerMove(9, {203, 697})   // back inside the dead zone: zero
        .PointerMove(10, {200, 600})  // (0, 1)
        .PointerUp(14, {200, 600});
    Loop.RunFrames(30);
    // The press in frame 2 gives no line, since the direction is still zero. (203, 697) is only
    // about 4.2 from the origin, or 0.042, so frame 9 records a return to zero while the finger is
    // still down.
    const std::vector<TimelineEntry> expected = {
        {TimelineEntry::Kind::Stick, TimeOfFrame(3), {0.5f, -0.0f}, {}},
        {TimelineEntry::Kind::Stick, TimeOfFrame(8), {0.0f, 0.5f}, {}},
        {TimelineEntry::Kind::Stick, TimeOfFrame(9), {0.0f, 0.0f}, {}},
        {TimelineEntry::Kind::Stick, TimeOfFrame(10), {0.0f, 1.0f}, {}},
        {TimelineEntry::Kind::Stick, TimeOfFrame(14), {0.0f, 0.0f}, {}},
    };
    EXPECT_EQ(Lines(), expected) << Out.str();
    EXPECT_EQ(Recorder.LineCount(), expected.size());
}

TEST_F(InputRecorderTest, KeysAndTheOverrideAreRecordedAsTheStickReadsThem) {
    Script.KeyDown(2, "D").KeyUp(4, "D");
    Loop.RunFrames(5);
    Routes.SetStickOverride(glm::vec2(-0.25f, 0.5f));
    Loop.RunFrames(3);
    Routes.SetStickOverride(std::nullopt);
    Loop.RunFrames(1);
    // An override set after frame 5 is first seen in frame 6, and held through frame 8 it adds no
    // more lines. Lifting it shows in frame 9, where the stick is at zero because D went up in
    // frame 4.
    const std::vector<TimelineEntry> expected = {
        {TimelineEntry::Kind::Stick, TimeOfFrame(2), {1.0f, 0.0f}, {}},
        {TimelineEntry::Kind::Stick, TimeOfFrame(4), {0.0f, 0.0f}, {}},
        {TimelineEntry::Kind::Stick, TimeOfFrame(6), {-0.25f, 0.5f}, {}},
        {TimelineEntry::Kind::Stick, TimeOfFrame(9), {0.0f, 0.0f}, {}},
    };
    EXPECT_EQ(Lines(), expected) << Out.str();
}

TEST_F(InputRecorderTest, ClicksAreRecordedWithTheirFramesTimeTappedOrNot) {
    Script.PointerDown(4, {480, 60}).PointerUp(4, {480, 60});
    Loop.RunFrames(10);
    // No frame is running here, so the clock still shows the end of frame 10, and that is the time
    // the click gets.
    Root.Object().Find("Pause")->GetComponent<Engine::UiButton>()->Click();  // between frames 10 and 11
    Loop.RunFrames(1);
    const std::vector<TimelineEntry> expected = {
        {TimelineEntry::Kind::Click, TimeOfFrame(4), {}, "Pause"},
        {TimelineEntry::Kind::Click, TimeOfFrame(10), {}, "Pause"},
    };
    EXPECT_EQ(Lines(), expected) << Out.str();
}

TEST_F(InputRecorderTest, ASignChangeOfAZeroIsAChange) {
    // A drag straight right gives y = -0: the replay must see that very float.
    Script.PointerDown(2, {200, 700}).PointerMove(3, {250, 700});
    Loop.RunFrames(3);
    // -0.0f == 0.0f is true, so a plain comparison would see no change here and the second line
    // would be missing.
    Routes.SetStickOverride(glm::vec2(0.5f, 0.0f));
    Loop.RunFrames(1);
    // The times are whole nanoseconds, cut and not rounded up: frame 4 ends at 4 / 60 s =
    // 0.0666666666..., written as 0.066666666.
    EXPECT_EQ(Out.str(),
              "{\"t\":0.050000000,\"x\":0.5,\"y\":-0.0}\n"
              "{\"t\":0.066666666,\"x\":0.5,\"y\":0}\n");
}

}  // namespace
