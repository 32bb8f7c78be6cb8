/*
 * Checks how PlayerMoverPM turns the stick and the level state into a movement direction. The
 * mover is given three properties, reads two and writes the third, and reacts within SetValue, so
 * no loop or frames are needed here. The parameterised test looks at the value written on
 * construction; the second test follows one mover through pause, resume and completion.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "level/player/PlayerMoverPM.h"

namespace {

using Tidewren::LevelState;

struct MoverCase {
    LevelState State;
    glm::vec2 Stick;
    glm::vec2 Expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case; it has to
// stay in the namespace of MoverCase.
void PrintTo(const MoverCase& c, std::ostream* out) {
    *out << "state " << static_cast<int>(c.State) << ", stick (" << c.Stick.x << ", " << c.Stick.y << ")";
}

class PlayerMoverTest : public ::testing::TestWithParam<MoverCase> {};

TEST_P(PlayerMoverTest, MovementIsTheStickDirectionOnlyWhileTheLevelIsInProcess) {
    const MoverCase& c = GetParam();
    Engine::ReactiveProperty<LevelState> state{c.State};
    Engine::ReactiveProperty<glm::vec2> stick{c.Stick};
    // Starting from 9 proves that the constructor writes the movement even when the result is
    // zero; a start at zero would hide a mover that writes nothing.
    Engine::ReactiveProperty<glm::vec2> movement{glm::vec2(9.0f)};
    Tidewren::PlayerMoverPM mover({.LevelState = &state, .JoystickInput = &stick, .MovementInput = &movement});
    EXPECT_NEAR(movement.Value().x, c.Expected.x, 1e-6f);
    EXPECT_NEAR(movement.Value().y, c.Expected.y, 1e-6f);
    mover.Dispose();
}

INSTANTIATE_TEST_SUITE_P(
    States, PlayerMoverTest,
    ::testing::Values(MoverCase{LevelState::LevelInProcess, {0.5f, 0.0f}, {1.0f, 0.0f}},   // half is full speed
                      MoverCase{LevelState::LevelInProcess, {0.3f, -0.4f}, {0.6f, -0.8f}},
                      MoverCase{LevelState::LevelInProcess, {0.000005f, 0.0f}, {0.0f, 0.0f}},  // no direction
                      MoverCase{LevelState::LevelInProcess, {0.0f, 0.0f}, {0.0f, 0.0f}},
                      MoverCase{LevelState::LevelPaused, {1.0f, 0.0f}, {0.0f, 0.0f}},
                      MoverCase{LevelState::LevelCompleted, {0.0f, 1.0f}, {0.0f, 0.0f}}));

TEST(PlayerMoverResumeTest, ThePausedStickIsIgnoredAndTheHeldOneMovesAtOnceOnResume) {
    Engine::ReactiveProperty<LevelState> state{LevelState::LevelInProcess};
    Engine::ReactiveProperty<glm::vec2> stick{glm::vec2(0.0f)};
    Engine::ReactiveProperty<glm::vec2> movement{glm::vec2(0.0f)};
    Tidewren::PlayerMoverPM mover({.LevelState = &state, .JoystickInput = &stick, .MovementInput = &movement});
    // A stick of 0.7 already gives full speed, so only its direction matters.
    stick.SetValue({0.0f, 0.7f});
    EXPECT_EQ(movement.Value(), glm::vec2(0.0f, 1.0f));
    state.SetValue(LevelState::LevelPaused);
    EXPECT_EQ(movement.Value(), glm::vec2(0.0f)) << "drops at once";
    stick.SetValue({-0.9f, 0.0f});
    EXPECT_EQ(movement.Value(), glm::vec2(0.0f)) << "the stick changes nothing while paused";
    // No stick value is set between the pause and this line except the one that was ignored, so
    // the mover must read the current stick again when the state changes.
    state.SetValue(LevelState::LevelInProcess);
    EXPECT_EQ(movement.Value(), glm::vec2(-1.0f, 0.0f)) << "the held direction, without a new stick value";
    state.SetValue(LevelState::LevelCompleted);
    EXPECT_EQ(movement.Value(), glm::vec2(0.0f));
    mover.Dispose();
    stick.SetValue({1.0f, 0.0f});
    EXPECT_EQ(movement.Value(), glm::vec2(0.0f)) << "a disposed mover hears nothing";
}

}  // namespace
