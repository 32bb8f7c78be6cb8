/*
 * Plays timelines through InputReplayer and checks in which frame each line takes effect on the
 * stick and the buttons. Play wraps the replayer around the UI step: pointer events are removed
 * before the UI sees the queue, then the lines that are due are applied, then the direction is
 * sampled. It has to be called before the loop runs. The last test records a run in a separate UI,
 * parses the recorded text and plays it here, expecting the same directions and clicks in the same
 * frames.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/RoutedUiFixture.h"

namespace {

using Engine::InputTimeline;

// A stick over the lower half and a "Pause" button at the top. Play() makes
// the replayer and hooks it into phase 1 as a run does; the stick is
// sampled after it, once a frame.
class InputReplayerTest : public Testing::RoutedUiFixture {
protected:
    InputReplayerTest() : Stick(AddStick()), Pause(AddButton("Pause", {480, 60})) {
        _pauseClicks = Pause.AddClickListener([this] { MarkAtFrame("Pause"); });
    }

    // Creating the replayer already takes the stick over, so even an empty timeline holds it at
    // zero against keys and touches.
    void Play(InputTimeline timeline) {
        Replayer = std::make_unique<Engine::InputReplayer>(std::move(timeline), Routes, Root, Loop.Time());
        BeforeUi = [this] { Engine::InputReplayer::DropPointerEvents(Queue); };
        AfterUi = [this] {
            Replayer->PlayFrame();
            // Sampled after PlayFrame, so a line that lands in a frame is visible in that frame's
            // own sample.
            Samples.push_back(Stick.Direction());
        };
    }
    // The direction in `frame` (from 1).
    glm::vec2 At(std::int64_t frame) const { return Samples.at(static_cast<std::size_t>(frame - 1)); }

    Engine::FloatingJoystick& Stick;
    Engine::UiButton& Pause;
    // Null until Play is called. A test can reset it to end the playback early and see what the
    // stick does afterwards.
    std::unique_ptr<Engine::InputReplayer> Replayer;
    std::vector<glm::vec2> Samples;

private:
    Engine::Subscription _pauseClicks;
};

// A stick line's t as written, and the frame it must land on. At 60 fps
// frame n ends at n * 1e9 / 60 ns: frame 1 at 16 666 666, frame 3 at
// 50 000 000.
struct LandingCase {
    // Kept as text, because how the decimals are read is part of what is tested.
    const char* T;
    std::int64_t Frame;
};

class InputReplayerLandingTest : public InputReplayerTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(InputReplayerLandingTest, ALineLandsOnTheFirstFrameWhoseTimeHasCome) {
    const LandingCase& c = GetParam();
    Play(InputTimeline::Parse(std::string(R"({"t":)") + c.T + R"(,"x":0.5,"y":0.25})"));
    Loop.RunFrames(5);
    for (std::int64_t frame = 1; frame <= 5; ++frame) {
        // 0.5 and 0.25 are exact in binary, so the samples can be compared without a tolerance.
        // Once set, the direction stays in force in the frames after the landing.
        const glm::vec2 expected = frame < c.Frame ? glm::vec2(0.0f) : glm::vec2(0.5f, 0.25f);
        EXPECT_EQ(At(frame), expected) << "t " << c.T << ", frame " << frame;
    }
}

// The pairs sit on either side of a frame's end. 0.0166666664 s is 16 666 666.4 ns and still lands
// on frame 1, so the fraction of a nanosecond is dropped; 0.016666667 is one nanosecond past that
// end and waits for frame 2. In the same way 0.05 is exactly frame 3, and 0.050000001 goes to
// frame 4.
INSTANTIATE_TEST_SUITE_P(Times, InputReplayerLandingTest,
                         ::testing::Values(LandingCase{"0", 1}, LandingCase{"0.016666666", 1},
                                           LandingCase{"0.0166666664", 1}, LandingCase{"0.016666667", 2},
                                           LandingCase{"0.05", 3}, LandingCase{"0.050000001", 4}));

TEST_F(InputReplayerTest, FromTheStartNoTouchSteersTheStick) {
    Play(InputTimeline());
    Script.PointerDown(1, {200, 700}).PointerMove(2, {300, 700}).KeyDown(3, "D");
    Loop.RunFrames(4);
    for (std::int64_t frame = 1; frame <= 4; ++frame) EXPECT_EQ(At(frame), glm::vec2(0.0f)) << frame;
    EXPECT_FALSE(Stick.IsTouched());
    // Destroying the replayer lifts the override. D is still held in the script, so the stick
    // turns to (1, 0) without another frame being run.
    Replayer.reset();
    EXPECT_FALSE(Routes.StickOverride()) << "the stick is given back";
    EXPECT_FALSE(Stick.IsTouched()) << "the dropped pointer never reached it";
    EXPECT_EQ(Stick.Direction(), glm::vec2(1.0f, 0.0f)) << "keys did reach it";
}

TEST_F(InputReplayerTest, OnlyThePointersAreDropped) {
    using Kind = Engine::InputEvent::Kind;
    // Key and pointer events are interleaved, so the checks show that the remaining ones keep
    // their order as well.
    Queue.Push({Kind::KeyDown, 0, {}, "F3"});
    Queue.Push({Kind::PointerDown, 1, {10, 10}, {}});
    Queue.Push({Kind::PointerMove, 1, {20, 10}, {}});
    Queue.Push({Kind::KeyUp, 0, {}, "F3"});
    Queue.Push({Kind::PointerUp, 1, {20, 10}, {}});
    Engine::InputReplayer::DropPointerEvents(Queue);
    ASSERT_EQ(Queue.Events().size(), 2u);
    EXPECT_EQ(Queue.Events()[0].Type, Kind::KeyDown);
    EXPECT_EQ(Queue.Events()[1].Type, Kind::KeyUp);
}

TEST_F(InputReplayerTest, ClicksTheNamedButtonAndWarnsWhenNoneIsShown) {
    // "Open" shows "Confirm", which a line of the same frame then clicks.
    Engine::UiButton& open = AddButton("Open", {60, 60});
    Engine::UiButton& confirm = AddButton("Confirm", {160, 60});
    confirm.Object().SetActive(false);
    Engine::Subscription opening = open.AddClickListener([&] { confirm.Object().SetActive(true); });
    InputTimeline timeline;
    // Lines due in the same frame are played in the order given: Open's listener has to activate
    // Confirm before the second line of frame 5 looks for it.
    timeline.Click(Loop.SimulatedTime(3), "Pause")
        .Click(Loop.SimulatedTime(4), "Missing")
        .Click(Loop.SimulatedTime(5), "Open")
        .Click(Loop.SimulatedTime(5), "Confirm")
        .Click(Loop.SimulatedTime(7), "Pause");
    Play(std::move(timeline));
    Loop.RunFrames(6);
    // Hidden after frame 6, so that the last line, due in frame 7, finds no Pause button to click.
    Pause.Object().SetActive(false);
    Loop.RunFrames(2);

    EXPECT_EQ(Trace, (std::vector<std::string>{"Pause@3"}));
    EXPECT_EQ(confirm.ClickCount(), 1u) << "shown by the click before it in the same frame";
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "\"Missing\""), 1) << "a button that does not exist";
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "\"Pause\""), 1) << "a button that is hidden";
    EXPECT_TRUE(Replayer->IsFinished());
    // Lines that found no button count as played too: three clicks and two warnings make five.
    EXPECT_EQ(Replayer->PlayedCount(), 5u);
}

// A second, independent UI on its own clock, for a run recorded in it and
// played back in the fixture's.
struct RecordingRig {
    // The order of the members matters: Routes and Loop take Log, World takes the loop's
    // scheduler, Root is created in World, and Recorder needs Routes, the loop's time and Out.
    Engine::CaptureLog Log;
    Engine::InputRoutes Routes{Log};
    Engine::MainLoop Loop{Log};
    Engine::Scene World{Loop.GetScheduler()};
    Engine::UiRoot& Root = Engine::CreateUiRoot(World);
    Engine::InputScript Script;
    Engine::InputQueue Queue;
    std::ostringstream Out;
    Engine::InputRecorder Recorder{Routes, Loop.Time(), Out};
    std::vector<glm::vec2> Samples;
    std::vector<std::int64_t> PauseFrames;
    Engine::Subscription PauseClicks;

    RecordingRig() {
        Engine::SceneObject& area = World.CreateObject("Stick", &Root.Object());
        auto& rect = area.AddComponent<Engine::RectTransform>();
        rect.AnchorMin = {0.0f, 0.5f};
        rect.AnchorMax = {1.0f, 1.0f};
        rect.Size = glm::vec2(0.0f);
        Engine::JoystickSettings settings;
        settings.Range = 100.0f;
        auto& stick = area.AddComponent<Engine::FloatingJoystick>(settings, &Routes);
        Engine::SceneObject& pause = World.CreateObject("Pause", &Root.Object());
        auto& pauseRect = pause.AddComponent<Engine::RectTransform>();
        pauseRect.SetAnchor({0.0f, 0.0f});
        pauseRect.Size = {80.0f, 80.0f};
        pauseRect.SetOffset({480.0f, 60.0f});
        PauseClicks = pause.AddComponent<Engine::UiButton>(&Routes).AddClickListener(
            [this] { PauseFrames.push_back(Loop.Time().FrameCount); });
        // Capturing the local reference is fine after the constructor returns, because it refers
        // to the component itself, which belongs to an object in World.
        Loop.Hooks().PollInput = [this, &stick] {
            Queue.Clear();
            Script.PushFrame(Loop.Time().FrameCount, Queue);
            Root.ProcessInput(Queue);
            // Comes after ProcessInput, so the recorder and the sample below it both see the
            // direction this frame's events led to.
            Recorder.RecordFrame();
            Samples.push_back(stick.Direction());
        };
    }
};

TEST_F(InputReplayerTest, ARecordedRunPlaysBackFrameForFrameBitForBit) {
    RecordingRig recorded;
    // The fractional positions give directions that have no short exact decimal form, so any loss
    // in writing or reading the text would show up. The move to (499, 900) goes beyond the range
    // and covers a direction cut to length 1.
    recorded.Script.PointerDown(10, {200, 700})
        .PointerMove(12, {233.3f, 688.1f})
        .PointerMove(13, {291.7f, 640.2f})
        .PointerMove(14, {499.0f, 900.0f})
        .PointerMove(20, {170.1f, 701.9f})
        .PointerUp(25, {170.1f, 701.9f})
        .PointerDown(30, {480, 60})
        .PointerUp(31, {480, 60})
        .KeyDown(35, "A")
        .KeyDown(38, "W")
        .KeyUp(40, "A")
        .KeyUp(41, "W");
    recorded.Loop.RunFrames(50);
    recorded.Recorder.Flush();
    // The drag changes the direction five times, counting the release, the keys four times, and
    // there is one click. The minimum keeps the comparison below from passing on an almost empty
    // recording.
    ASSERT_GE(recorded.Recorder.LineCount(), 8u) << "the drag, the keys and the click";

    Play(InputTimeline::Parse(recorded.Out.str()));
    Loop.RunFrames(50);
    ASSERT_EQ(Samples.size(), recorded.Samples.size());
    for (std::size_t i = 0; i < Samples.size(); ++i) {
        // Packs both floats into one integer. Unlike ==, this tells -0.0 from 0.0 and allows no
        // rounding at all.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(Samples[i]), std::bit_cast<std::uint64_t>(recorded.Samples[i]))
            << "frame " << i + 1 << ": (" << Samples[i].x << ", " << Samples[i].y << ") against ("
            << recorded.Samples[i].x << ", " << recorded.Samples[i].y << ")";
    }
    EXPECT_EQ(recorded.PauseFrames, (std::vector<std::int64_t>{31}));
    EXPECT_EQ(Trace, (std::vector<std::string>{"Pause@31"}));
}

}  // namespace
