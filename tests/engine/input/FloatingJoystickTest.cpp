/*
 * Drives a FloatingJoystick with scripted touches and keys and checks the direction it reports,
 * frame by frame. A test first fills Script, then runs the loop: the poll hook moves the current
 * frame's events through Queue into the UI, and a later callback in the same frame appends the
 * stick's direction and touched state to Samples and Shown. Assertions then look those samples up
 * by frame number, so the loop must have run at least as far as the last frame a test asks about.
 * Positions are in window units with y growing downwards, while directions have y growing upwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/input/FloatingJoystick.h"
#include "engine/input/InputScript.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFixture.h"

namespace {

// The lower half of the screen is the joystick area (range 100, dead zone
// 0.1); a button sits in its bottom right corner, (440, 860)-(520, 940).
// Input comes from a script, frame by frame, as a headless run feeds it; the
// direction is sampled in every frame's every-frame phase, as the game does.
class FloatingJoystickTest : public Testing::UiFixture {
protected:
    FloatingJoystickTest() {
        Engine::SceneObject& area = Fill("Stick");
        auto& rect = *area.GetComponent<Engine::RectTransform>();
        rect.AnchorMin = {0.0f, 0.5f};
        Engine::JoystickSettings settings;
        settings.Range = 100.0f;
        settings.DeadZone = 0.1f;
        Stick = &area.AddComponent<Engine::FloatingJoystick>(settings);
        // The canvas is 540 by 960, so an 80 unit square set 20 in from the bottom right corner
        // ends at (520, 940) and starts at (440, 860). It overlaps the stick's area on purpose, so
        // that a test can check which of the two gets a touch.
        Engine::SceneObject& pause = Place("Pause", {1, 1}, {1, 1}, {-20, -20}, {80, 80});
        Pause = &pause.AddComponent<Engine::UiButton>();

        Loop.Hooks().PollInput = [this] {
            // Without the clear, the events of earlier frames would reach the UI again in each
            // later one.
            Queue.Clear();
            Script.PushFrame(Frame(), Queue);
            Root.ProcessInput(Queue);
        };
        // Runs after PollInput within a frame, so an event scripted for frame n already shows in
        // the sample of frame n.
        _sampling = Scheduler.EveryFrame([this] {
            Samples.push_back(Stick->Direction());
            Shown.push_back(Stick->IsTouched());
        });
    }

    // The direction sampled in `frame` (frames count from 1).
    glm::vec2 At(std::int64_t frame) const { return Samples.at(static_cast<std::size_t>(frame - 1)); }
    // Counts frames from 1 like At; at() throws for a frame that has not been run instead of
    // reading past the end.
    bool ShownAt(std::int64_t frame) const { return Shown.at(static_cast<std::size_t>(frame - 1)); }

    Engine::InputScript Script;
    Engine::InputQueue Queue;
    Engine::FloatingJoystick* Stick;
    Engine::UiButton* Pause;
    std::vector<glm::vec2> Samples;
    std::vector<bool> Shown;

private:
    // Declared last in this class, so it is destroyed before the vectors its callback writes to.
    Engine::Subscription _sampling;
};

::testing::AssertionResult Near(glm::vec2 actual, glm::vec2 expected) {
    // Measures the distance between the two points, not each component. A NaN makes the comparison
    // false and so ends up as a failure.
    if (glm::length(actual - expected) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << "), expected (" << expected.x
                                         << ", " << expected.y << ")";
}

TEST_F(FloatingJoystickTest, ScriptedTouchSteersFromWhereItBegan) {
    const glm::vec2 origin{200, 700};
    // Each component of a unit vector on the diagonal: sqrt(0.5) is about 0.7071, and 0.5 + 0.5 =
    // 1.
    const float d = std::sqrt(0.5f);
    struct Step {
        std::int64_t Frame;
        glm::vec2 Finger;  // where the finger is in that frame
        glm::vec2 Expected;
        const char* What;
    };
    // The expected value is the finger's offset from the origin divided by the range of 100, with
    // y negated. (300, 0) would give 3 and is cut to 1; (-400, -400) is about 566 long and becomes
    // (-d, d). (6, -6) is about 8.5 long, or 0.085, which is under the dead zone of 0.1 and reads
    // as zero, whereas (10, 0) is exactly 0.1 and passes unchanged.
    const Step steps[] = {
        {2, origin, {0, 0}, "just down: no deflection yet"},
        {3, origin + glm::vec2(50, 0), {0.5f, 0}, "half the range to the right"},
        {4, origin + glm::vec2(0, -100), {0, 1}, "up the screen is +y"},
        {5, origin + glm::vec2(0, 30), {0, -0.3f}, "down the screen is -y"},
        {6, origin + glm::vec2(300, 0), {1, 0}, "beyond the range: length 1"},
        {7, origin + glm::vec2(-400, -400), {-d, d}, "beyond it on a diagonal"},
        {8, origin + glm::vec2(6, -6), {0, 0}, "inside the dead zone"},
        {9, origin + glm::vec2(10, 0), {0.1f, 0}, "at its edge it counts, unscaled"},
    };
    // The press waits until frame 2 so that frame 1 can show the untouched state.
    Script.PointerDown(2, origin);
    for (const Step& step : steps) {
        // Frame 2 is the press itself, already scripted above; from frame 3 on the finger is
        // moved.
        if (step.Frame > 2) Script.PointerMove(step.Frame, step.Finger);
    }
    Script.PointerUp(10, origin + glm::vec2(10, 0));
    Loop.RunFrames(11);

    EXPECT_TRUE(Near(At(1), {0, 0})) << "untouched";
    EXPECT_FALSE(ShownAt(1)) << "hidden until touched";
    for (const Step& step : steps) {
        EXPECT_TRUE(Near(At(step.Frame), step.Expected)) << step.What;
        EXPECT_TRUE(ShownAt(step.Frame)) << step.What;
        // The slack allows for float rounding when a long deflection is cut to length 1.
        EXPECT_LE(glm::length(At(step.Frame)), 1.0f + 1e-6f);
    }
    EXPECT_TRUE(Near(At(10), {0, 0})) << "released";
    EXPECT_FALSE(ShownAt(10));
    // The origin is still readable after the release and is where the touch began, not where it
    // ended.
    EXPECT_EQ(Stick->Origin(), origin);
}

TEST_F(FloatingJoystickTest, BaseAndKnobAreDrawnWhereTheTouchIsAndClampedToTheRange) {
    Engine::DrawList2D list;
    Root.Draw(list);
    EXPECT_TRUE(list.Items().empty()) << "nothing while untouched";

    // Press and move share frame 1. The finger ends 300 to the right of the origin, but the knob
    // may go only 100, so it stops at x = 200 + 100 = 300.
    Script.PointerDown(1, {200, 700}).PointerMove(1, {500, 700});
    Loop.RunFrames(1);
    Root.Draw(list);
    ASSERT_EQ(list.Items().size(), 2u);
    // Min + Max is twice the centre, so (400, 1400) stands for a centre of (200, 700). The base
    // comes first in the list and the knob second.
    EXPECT_EQ(list.Items()[0].Min + list.Items()[0].Max, glm::vec2(400, 1400)) << "base centred on the origin";
    EXPECT_EQ((list.Items()[1].Min + list.Items()[1].Max) * 0.5f, glm::vec2(300, 700)) << "knob at the range";
    EXPECT_EQ(Stick->KnobPosition(), glm::vec2(300, 700));
}

TEST_F(FloatingJoystickTest, TouchesOutsideTheAreaOrOnTheButtonLeaveTheStick) {
    // Where a touch begins decides who owns it: this one starts at y = 300, above the area's top
    // edge at 480, and sliding down to y = 600 does not hand it to the stick.
    Script.PointerDown(1, {200, 300}).PointerMove(2, {300, 600}).PointerUp(3, {300, 600});  // upper half
    // The finger leaves the button for the stick's area and comes back before lifting. The stick
    // must stay idle throughout, and the release over the button still counts as a click.
    Script.PointerDown(4, {480, 900}).PointerMove(5, {300, 800}).PointerUp(6, {480, 900});  // on the button
    Loop.RunFrames(7);
    for (std::int64_t frame = 1; frame <= 7; ++frame) {
        EXPECT_TRUE(Near(At(frame), {0, 0})) << "frame " << frame;
        EXPECT_FALSE(ShownAt(frame)) << "frame " << frame;
    }
    EXPECT_EQ(Pause->ClickCount(), 1u) << "the touch on the button was the button's";
}

TEST_F(FloatingJoystickTest, OneFingerSteersAndOthersAreIgnoredUntilItLifts) {
    // The last argument is the pointer number, which tells the two fingers apart. Finger 1 is 50
    // to the right of its origin from frame 2 on, hence 0.5.
    Script.PointerDown(1, {200, 700}, 1).PointerMove(2, {250, 700}, 1);
    Script.PointerDown(3, {100, 600}, 2).PointerMove(3, {100, 500}, 2);
    Script.PointerUp(4, {100, 500}, 2);
    Script.PointerUp(5, {250, 700}, 1);
    // Finger 2 presses anew after finger 1 has lifted, so it now sets its own origin at (100,
    // 600), and moving up 50 gives (0, 0.5).
    Script.PointerDown(6, {100, 600}, 2).PointerMove(6, {100, 550}, 2);
    Loop.RunFrames(6);
    EXPECT_TRUE(Near(At(3), {0.5f, 0}));
    EXPECT_TRUE(Near(At(4), {0.5f, 0})) << "the second finger's release changes nothing";
    EXPECT_TRUE(Near(At(5), {0, 0}));
    EXPECT_TRUE(Near(At(6), {0, 0.5f})) << "a new touch after the first lifted steers";
    EXPECT_EQ(Stick->Origin(), glm::vec2(100, 600));
}

TEST_F(FloatingJoystickTest, ArrowKeysAndWasdGiveTheSameVectors) {
    const float d = std::sqrt(0.5f);
    struct Case {
        std::vector<std::string> Held;
        glm::vec2 Expected;
    };
    // Two perpendicular keys give a vector of length 1, not (1, 1); opposite keys cancel out; a
    // key with no direction, such as Q, does nothing.
    const Case cases[] = {
        {{"W"}, {0, 1}},           {{"Up"}, {0, 1}},       {{"S"}, {0, -1}},       {{"Down"}, {0, -1}},
        {{"A"}, {-1, 0}},          {{"Left"}, {-1, 0}},    {{"D"}, {1, 0}},        {{"Right"}, {1, 0}},
        {{"W", "D"}, {d, d}},      {{"Up", "Left"}, {-d, d}}, {{"S", "Right"}, {d, -d}},
        {{"Left", "Right"}, {0, 0}}, {{"W", "S"}, {0, 0}}, {{"Q"}, {0, 0}},
    };
    std::int64_t frame = 1;
    std::vector<std::pair<std::int64_t, glm::vec2>> expected;
    for (const Case& c : cases) {
        for (const auto& key : c.Held) Script.KeyDown(frame, key);
        expected.emplace_back(frame, c.Expected);
        ++frame;
        // Each case takes two frames, one with its keys down and one with them up again, so no key
        // carries over into the next case. The 14 cases fill frames 1 to 28.
        for (const auto& key : c.Held) Script.KeyUp(frame, key);
        expected.emplace_back(frame, glm::vec2(0.0f));
        ++frame;
    }
    Loop.RunFrames(frame);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(Near(At(expected[i].first), expected[i].second)) << "frame " << expected[i].first;
    }
}

TEST_F(FloatingJoystickTest, ATouchOverridesHeldKeys) {
    // W is never released, so the keys give (0, 1) before and after the touch; in between, the
    // finger's 50 units to the right win and W adds nothing.
    Script.KeyDown(1, "W").PointerDown(2, {200, 700}).PointerMove(3, {250, 700}).PointerUp(4, {250, 700});
    Loop.RunFrames(4);
    EXPECT_TRUE(Near(At(1), {0, 1}));
    EXPECT_TRUE(Near(At(3), {0.5f, 0}));
    EXPECT_TRUE(Near(At(4), {0, 1})) << "keys again once the finger lifts";
}

TEST_F(FloatingJoystickTest, LosingItsObjectDropsTouchAndKeys) {
    Script.KeyDown(1, "D").PointerDown(1, {200, 700}).PointerMove(1, {260, 700});
    Loop.RunFrames(1);
    EXPECT_TRUE(Stick->IsTouched());
    // Deactivating must forget both inputs at once: no frame runs between here and the checks
    // below, and the script never releases the finger or the key.
    Stick->Object().SetActive(false);
    EXPECT_EQ(Stick->Direction(), glm::vec2(0.0f));
    Stick->Object().SetActive(true);
    EXPECT_FALSE(Stick->IsTouched()) << "the touch is not picked up again";
    EXPECT_EQ(Stick->Direction(), glm::vec2(0.0f)) << "nor the key";
    // A move with no press before it since the object came back, so there is no touch for it to
    // belong to.
    Script.PointerMove(2, {300, 700});
    Loop.RunFrames(1);
    EXPECT_TRUE(Near(At(2), {0, 0})) << "moves of the old touch go nowhere";
}

TEST_F(FloatingJoystickTest, RangeIsInCanvasUnitsAndScalesWithTheWindow) {
    // At scale 2 the press at (400, 1400) is (200, 700) on the canvas. Moving 100 window units
    // right is 50 canvas units, or 0.5, and 200 down is the full range.
    Root.SetScreenSize({1080, 1920});  // scale 2: range 100 is 200 window units
    Script.PointerDown(1, {400, 1400}).PointerMove(2, {500, 1400}).PointerMove(3, {400, 1600});
    Loop.RunFrames(3);
    EXPECT_TRUE(Near(At(2), {0.5f, 0}));
    EXPECT_TRUE(Near(At(3), {0, -1}));
}

TEST_F(FloatingJoystickTest, AxisSettingKeepsOneComponent) {
    Engine::JoystickSettings settings = Stick->Settings();
    settings.Axes = Engine::JoystickAxes::Horizontal;
    Stick->SetSettings(settings);
    // The move in frame 2 is (30, -100), about 104 long. The vertical part goes before the length
    // is limited, which leaves 30 / 100 = 0.3; limiting first would give about 0.287. W in frame 4
    // is vertical too, so after the release it adds nothing.
    Script.PointerDown(1, {200, 700}).PointerMove(2, {230, 600}).PointerMove(3, {200, 600}).KeyDown(4, "W");
    Script.PointerUp(4, {200, 600});
    Loop.RunFrames(4);
    EXPECT_TRUE(Near(At(2), {0.3f, 0}));
    EXPECT_TRUE(Near(At(3), {0, 0})) << "all of it vertical: nothing left";
    EXPECT_TRUE(Near(At(4), {0, 0}));
}

}  // namespace
