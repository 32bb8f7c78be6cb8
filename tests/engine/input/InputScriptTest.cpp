/*
 * Checks InputScript, a list of input events tied to frame numbers that can be built in code or
 * read from JSON. Events are kept sorted by frame, with those of one frame in the order given, and
 * PushFrame hands the events of a single frame to a queue. ToJson and FromJson must bring back an
 * equal script. Text that breaks the format throws an InputScriptError whose message starts with
 * the path of the field at fault.
 */
#include <gtest/gtest.h>

#include "engine/input/InputScript.h"

namespace {

using Kind = Engine::InputEvent::Kind;

TEST(InputScriptTest, ReadsEveryKindOfEventAndWritesItBack) {
    // The frames are out of order on purpose: the two events of frame 3 stand second and last here
    // and have to come out first, the key press before the release.
    const auto script = Engine::InputScript::Parse(R"({ "events": [
        { "frame": 10, "type": "pointerDown", "pointer": 2, "position": [270, 700.5] },
        { "frame": 3, "type": "keyDown", "key": "W" },
        { "frame": 10, "type": "pointerMove", "position": [300, 650] },
        { "frame": 12, "type": "pointerUp", "position": [300, 650] },
        { "frame": 3, "type": "keyUp", "key": "Left" } ] })");
    ASSERT_EQ(script.Events().size(), 5u);
    // Sorted by frame; within a frame, as given.
    EXPECT_EQ(script.Events()[0].Event.Type, Kind::KeyDown);
    EXPECT_EQ(script.Events()[0].Event.Key, "W");
    EXPECT_EQ(script.Events()[1].Event.Type, Kind::KeyUp);
    EXPECT_EQ(script.Events()[2].Event.Type, Kind::PointerDown);
    EXPECT_EQ(script.Events()[2].Event.Pointer, 2);
    // 700.5 is exact as a float, so a plain comparison works.
    EXPECT_EQ(script.Events()[2].Event.Position, glm::vec2(270, 700.5f));
    EXPECT_EQ(script.Events()[3].Event.Pointer, 0) << "the mouse by default";
    EXPECT_EQ(script.LastFrame(), 12);

    const auto again = Engine::InputScript::FromJson(script.ToJson());
    // Stops the test if the sizes differ, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(again.Events().size(), script.Events().size());
    for (std::size_t i = 0; i < again.Events().size(); ++i) {
        const auto& a = again.Events()[i];
        const auto& b = script.Events()[i];
        EXPECT_EQ(a.Frame, b.Frame);
        EXPECT_EQ(a.Event.Type, b.Event.Type);
        EXPECT_EQ(a.Event.Pointer, b.Event.Pointer);
        EXPECT_EQ(a.Event.Position, b.Event.Position);
        EXPECT_EQ(a.Event.Key, b.Event.Key);
    }
}

TEST(InputScriptTest, PushesExactlyTheEventsOfTheFrameInOrder) {
    Engine::InputScript script;
    // Frame 5 is added before frame 4 and has three events, which must keep the order of these
    // calls.
    script.PointerDown(5, {1, 1}).KeyDown(4, "A").PointerMove(5, {2, 2}).PointerUp(5, {3, 3}).KeyUp(7, "A");
    Engine::InputQueue queue;
    // Frames without events give 0 wherever they lie: 3 is before the first event, 6 falls in a
    // gap, and 8, further down, is after the last.
    EXPECT_EQ(script.PushFrame(3, queue), 0u);
    EXPECT_EQ(script.PushFrame(6, queue), 0u);
    EXPECT_TRUE(queue.Events().empty());
    EXPECT_EQ(script.PushFrame(5, queue), 3u);
    ASSERT_EQ(queue.Events().size(), 3u);
    EXPECT_EQ(queue.Events()[0].Type, Kind::PointerDown);
    EXPECT_EQ(queue.Events()[1].Type, Kind::PointerMove);
    EXPECT_EQ(queue.Events()[2].Position, glm::vec2(3, 3));
    // Emptied so the second push of frame 5 starts fresh. Pushing takes nothing out of the script,
    // so frames can be asked for in any order and more than once.
    queue.Clear();
    EXPECT_EQ(script.PushFrame(5, queue), 3u) << "replaying a frame gives it again";
    EXPECT_EQ(script.PushFrame(8, queue), 0u);
}

TEST(InputScriptTest, BadScriptsNameTheFieldAtFault) {
    struct Case {
        const char* Text;
        const char* Message;
    };
    // Each message is only the beginning of the expected text. The path counts events from 0, so a
    // fault in the second one is reported as events[1], and text that is not JSON at all is
    // reported at the top level.
    const Case cases[] = {
        {R"([])", "(top level): expected an object"},
        {R"({})", "events: expected an array of events"},
        {R"({"events": [], "speed": 2})", "speed: unknown field"},
        {R"({"events": [1]})", "events[0]: expected an object"},
        {R"({"events": [{"type": "keyDown", "key": "W"}]})", "events[0].frame: required"},
        {R"({"events": [{"frame": -1, "type": "keyDown", "key": "W"}]})", "events[0].frame: expected a whole number"},
        {R"({"events": [{"frame": 1.5, "type": "keyDown", "key": "W"}]})", "events[0].frame: expected a whole number"},
        {R"({"events": [{"frame": 1, "type": "tap"}]})", "events[0].type: expected one of"},
        {R"({"events": [{"frame": 1, "type": "keyDown"}]})", "events[0].key: expected a key name"},
        {R"({"events": [{"frame": 1, "type": "keyUp", "key": ""}]})", "events[0].key: expected a key name"},
        {R"({"events": [{"frame": 1, "type": "keyUp", "key": "W", "position": [1, 2]}]})", "events[0]: a key event has only a key"},
        {R"({"events": [{"frame": 1, "type": "pointerDown"}]})", "events[0].position: expected [x, y]"},
        {R"({"events": [{"frame": 1, "type": "pointerDown", "position": [1]}]})", "events[0].position: expected [x, y]"},
        {R"({"events": [{"frame": 1, "type": "pointerDown", "position": ["a", 2]}]})", "events[0].position: expected [x, y]"},
        {R"({"events": [{"frame": 1, "type": "pointerUp", "position": [1, 2], "key": "W"}]})", "events[0].key: a pointer event has no key"},
        {R"({"events": [{"frame": 1, "type": "pointerUp", "position": [1, 2], "pointer": -3}]})", "events[0].pointer: expected a whole number"},
        {R"({"events": [{"frame": 1, "type": "pointerUp", "position": [1, 2], "button": 1}]})", "events[0].button: unknown field"},
        {R"({"events": [{"frame": 1, "type": "keyUp", "key": "W"}, {"frame": 2}]})", "events[1].type: required"},
        {R"({"events": )", "(top level): not JSON"},
    };
    for (const Case& c : cases) {
        try {
            (void)Engine::InputScript::Parse(c.Text);
            // Reached only when Parse did not throw. It records the failure and lets the loop go
            // on, so one run lists every text wrongly accepted.
            ADD_FAILURE() << "accepted " << c.Text;
        } catch (const Engine::InputScriptError& error) {
            // With a start position of 0, rfind can match only at the very beginning, so this asks
            // whether the message starts with the expected text.
            EXPECT_EQ(std::string(error.what()).rfind(c.Message, 0), 0u) << error.what() << "\n  for " << c.Text;
        }
    }
}

// Positions are floats: a number a double holds but a float does not would
// turn into infinity, which no script can write back.
TEST(InputScriptTest, APositionNoFloatHoldsIsRefused) {
    // The largest float is about 3.4028e38. 3.5e38 is just above it, and -1e39 tests the other
    // coordinate and the negative side.
    for (const char* position : {"[3.5e38, 0]", "[0, -1e39]"}) {
        const std::string text = std::string(R"({"events": [{"frame": 1, "type": "pointerDown", "position": )") +
                                 position + "}]}";
        try {
            (void)Engine::InputScript::Parse(text);
            ADD_FAILURE() << "accepted " << position;
        } catch (const Engine::InputScriptError& error) {
            EXPECT_EQ(std::string(error.what()), "events[0].position: expected [x, y]");
        }
    }
    // 3.4e38 is just under the limit and must be accepted with either sign.
    const auto largest = Engine::InputScript::Parse(R"({"events": [{"frame": 1, "type": "pointerDown", "position": [3.4e38, -3.4e38]}]})");
    // Goes through text and back, then compares the JSON forms, to show that values this large
    // survive being written out.
    EXPECT_EQ(Engine::InputScript::Parse(largest.ToJson().dump()).ToJson(), largest.ToJson());
}

}  // namespace
