/*
 * Drives a Tidewren::InputReaderEntity through real frames and checks what it writes to the
 * Joystick property. Touch queues pointer events, the loop's PollInput hook passes them to the UI
 * during the next frame, and the reader copies the stick's direction into Joystick. A test
 * therefore starts the reader, queues touches, runs frames and then looks at the value.
 */
#include <gtest/gtest.h>

#include "engine/input/FloatingJoystick.h"
#include "engine/input/InputQueue.h"
#include "level/LevelPartFixture.h"
#include "level/input/InputReaderEntity.h"

namespace {

class InputReaderTest : public Testing::LevelPartFixture {
protected:
    InputReaderTest() {
        Content.InputReaderPrefabRef.Path = "ui/input_reader.json";
        Ship("ui/input_reader.json");
        // Clearing after the hand-over makes an event count for one frame; left in the queue, a
        // PointerDown would be replayed on the next poll.
        Loop.Hooks().PollInput = [this] {
            Ui.ProcessInput(Input);
            Input.Clear();
        };
    }
    ~InputReaderTest() override { Reader.Dispose(); }

    void StartReader() {
        auto start = Reader.InitializeAsync();
        // The limit of 30 frames turns a start that never finishes into a failure instead of a
        // hang. ASSERT_TRUE leaves this helper but not the calling test.
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }
    void Touch(Engine::InputEvent::Kind kind, glm::vec2 position) {
        Engine::InputEvent event;
        event.Type = kind;
        event.Position = position;
        Input.Push(event);
    }

    Engine::InputQueue Input;
    Engine::ReactiveProperty<glm::vec2> Joystick{glm::vec2(0.0f)};
    // Declared after Joystick, whose address it holds, so that it is destroyed first.
    Tidewren::InputReaderEntity Reader{{.JoystickInput = &Joystick, .Content = &Content, .Services = &Services}};
};

TEST_F(InputReaderTest, CopiesTheStickOncePerFrameAndNotifiesOnlyOnChange) {
    StartReader();
    ASSERT_NE(Reader.View(), nullptr);
    EXPECT_EQ(Reader.View()->Object().Parent(), &Ui.Object()) << "on the UI root";
    int notifications = 0;
    auto listening = Joystick.SubscribeWithSkip([&](const glm::vec2&) { ++notifications; });
    Loop.RunFrames(5);
    EXPECT_EQ(Joystick.Value(), glm::vec2(0.0f)) << "no touch, no direction";
    EXPECT_EQ(notifications, 0);

    Touch(Engine::InputEvent::Kind::PointerDown, {270.0f, 700.0f});
    // Both events reach the UI in one frame and the reader samples once per frame, so the step
    // from (0, 0) to (1, 0) is a single notification.
    Touch(Engine::InputEvent::Kind::PointerMove, {270.0f + 200.0f, 700.0f});
    Loop.RunFrames(1);
    EXPECT_NEAR(Joystick.Value().x, 1.0f, 1e-5f) << "beyond the range: full deflection to the right";
    EXPECT_NEAR(Joystick.Value().y, 0.0f, 1e-5f);
    Loop.RunFrames(10);
    EXPECT_EQ(notifications, 1) << "a finger held still is heard once";
    Touch(Engine::InputEvent::Kind::PointerUp, {470.0f, 700.0f});
    Loop.RunFrames(1);
    EXPECT_EQ(Joystick.Value(), glm::vec2(0.0f));
    EXPECT_EQ(notifications, 2);
}

TEST_F(InputReaderTest, WithoutItsTemplateTheLevelHasNoStick) {
    Assets->Fail("ui/input_reader.json", "gone");
    StartReader();
    EXPECT_EQ(Reader.View(), nullptr);
    Touch(Engine::InputEvent::Kind::PointerDown, {270.0f, 700.0f});
    Touch(Engine::InputEvent::Kind::PointerMove, {470.0f, 700.0f});
    Loop.RunFrames(3);
    EXPECT_EQ(Joystick.Value(), glm::vec2(0.0f));
}

TEST_F(InputReaderTest, DisposingTheEntityEndsTheSampling) {
    StartReader();
    ASSERT_NE(Reader.View(), nullptr);
    // The fixture's destructor disposes the reader again, so Dispose has to bear a second call.
    Reader.Dispose();
    Touch(Engine::InputEvent::Kind::PointerDown, {270.0f, 700.0f});
    Touch(Engine::InputEvent::Kind::PointerMove, {470.0f, 700.0f});
    Loop.RunFrames(3);
    EXPECT_EQ(Joystick.Value(), glm::vec2(0.0f));
    EXPECT_EQ(Ui.Object().GetComponentInChildren<Engine::FloatingJoystick>(), nullptr);
}

}  // namespace
