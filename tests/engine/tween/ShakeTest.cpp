/*
 * Checks position shakes by running the frame loop and recording where the object is after each
 * frame. A test makes an object, starts a shake on it and then examines the recorded path: how far
 * it strays, how that changes over time, and where it ends. The random generator is reseeded where
 * two paths are compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TweenFixture.h"

namespace {

using Testing::TweenFixture;

class ShakeTest : public TweenFixture {
protected:
    // The local positions of a shake frame by frame, until it has ended.
    std::vector<glm::vec3> Record(Engine::SceneObject& object, int frames) {
        // Entry i is the position after i + 1 frames. The count is fixed and nothing here asks
        // whether the shake is over, so callers match it to the duration: 60 frames for 1.0, 30
        // for 0.5, 6 for 0.1.
        std::vector<glm::vec3> positions;
        for (int i = 0; i < frames; ++i) {
            Loop.RunFrames(1);
            positions.push_back(object.LocalPosition());
        }
        return positions;
    }
};

TEST_F(ShakeTest, StaysWithinItsStrengthAndEndsExactlyWhereItStarted) {
    const glm::vec3 start(2.0f, 0.5f, -1.0f);
    Engine::SceneObject& piece = Make("Piece", start);
    const glm::vec3 strength(0.3f, 0.1f, 0.2f);
    Tweens.ShakePosition(piece, 1.0, strength, {.Vibrato = 10.0f, .Randomness = 90.0f, .FadeOut = false});
    const std::vector<glm::vec3> path = Record(piece, 60);
    bool moved = false;
    for (const glm::vec3& p : path) {
        const glm::vec3 offset = glm::abs(p - start);
        EXPECT_LE(offset.x, strength.x + 1e-5f);
        EXPECT_LE(offset.y, strength.y + 1e-5f);
        EXPECT_LE(offset.z, strength.z + 1e-5f);
        // Without this an object that never moved would pass every limit above.
        moved = moved || glm::length(offset) > 0.05f;
    }
    EXPECT_TRUE(moved);
    // Compared exactly, so the last frame has to restore the start itself and not merely come
    // close to it.
    EXPECT_EQ(path.back(), start);
}

TEST_F(ShakeTest, FadingOutShrinksTheReach) {
    Engine::SceneObject& piece = Make("Piece");
    // Linear easing replaces the default, so the fade isn't bent by a curve.
    Tweens.ShakePosition(piece, 1.0, 1.0f, {.Vibrato = 20.0f}).SetEase(Engine::Ease::Linear);
    const std::vector<glm::vec3> path = Record(piece, 60);
    float early = 0.0f;
    float late = 0.0f;
    // Frames 0 to 14 are the first quarter of the shake and 45 to 59 the last. The peak of each is
    // used, since a single frame may be near the centre at any strength.
    for (std::size_t i = 0; i < 15; ++i) early = std::max(early, glm::length(path[i]));
    for (std::size_t i = 45; i < 60; ++i) late = std::max(late, glm::length(path[i]));
    EXPECT_GT(early, 0.6f);
    EXPECT_LT(late, 0.3f);
}

TEST_F(ShakeTest, TheSameSeedShakesTheSameWayAndAnotherSeedDoesNot) {
    auto shakeWithSeed = [this](std::uint64_t seed) {
        // Seeding comes before the shake is created, so whatever it draws comes from this seed.
        // Each run also gets a fresh object and is played to its end before the next one begins.
        Generator.Seed(seed);
        Engine::SceneObject& piece = Make("Piece");
        Tweens.ShakePosition(piece, 0.5, 0.4f, {.Vibrato = 30.0f, .Randomness = 90.0f});
        return Record(piece, 30);
    };
    const std::vector<glm::vec3> first = shakeWithSeed(11);
    const std::vector<glm::vec3> again = shakeWithSeed(11);
    const std::vector<glm::vec3> other = shakeWithSeed(12);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

TEST_F(ShakeTest, NoVibratoMakesOneTripOutAndBack) {
    Engine::SceneObject& piece = Make("Piece");
    Tweens.ShakePosition(piece, 0.1, 0.2f, {.Vibrato = 0.0f}).SetEase(Engine::Ease::Linear);
    // Six frames cover the whole 0.1, so path[2], after three of them, is the turning point, and
    // path[5] is the end.
    const std::vector<glm::vec3> path = Record(piece, 6);
    // Out for the first half, back for the second: farthest at half time.
    const float reach = glm::length(path[2]);
    EXPECT_GT(reach, 0.1f);
    EXPECT_LT(glm::length(path[0]), reach);
    EXPECT_LT(glm::length(path[4]), reach);
    EXPECT_EQ(path[5], glm::vec3(0.0f));
}

TEST_F(ShakeTest, SnappingKeepsWholeUnits) {
    // The start is in whole units as well, so frames where the object is back at rest pass the
    // check too.
    Engine::SceneObject& piece = Make("Piece", {1.0f, 2.0f, 3.0f});
    Tweens.ShakePosition(piece, 0.5, 3.0f, {.Vibrato = 20.0f, .Snapping = true});
    for (const glm::vec3& p : Record(piece, 30)) {
        EXPECT_EQ(p, glm::round(p));
    }
}

TEST_F(ShakeTest, ASequenceOfShakesWithGrowingStrengthReachesFurtherLater) {
    Engine::SceneObject& piece = Make("Piece");
    Engine::SequenceHandle sequence = Tweens.Sequence();
    const int loops = 10;
    const float step = 0.1f / static_cast<float>(loops);
    for (int k = 0; k < loops; ++k) {
        // Strengths grow from 0.01 for the first shake to 0.1 for the tenth.
        const float strength = step * static_cast<float>(k + 1);
        sequence.Append(
            Tweens.ShakePosition(piece, 0.1, strength, {.Vibrato = 0.0f, .Randomness = 90.0f, .FadeOut = true}));
    }
    EXPECT_NEAR(sequence.Duration(), 1.0, 1e-9);
    const std::vector<glm::vec3> path = Record(piece, 60);
    float first = 0.0f;
    float last = 0.0f;
    // Each shake lasts six frames, so these are the first shake's and the last six are the
    // tenth's. Their strengths differ by a factor of ten; asking for three leaves room for where
    // the frames happen to fall.
    for (std::size_t i = 0; i < 6; ++i) first = std::max(first, glm::length(path[i]));
    for (std::size_t i = 54; i < 60; ++i) last = std::max(last, glm::length(path[i]));
    EXPECT_LE(first, step + 1e-6f);
    EXPECT_GT(last, first * 3.0f);
    EXPECT_EQ(path.back(), glm::vec3(0.0f));
}

}  // namespace
