/*
 * Pins the random generator's output to known values, then checks what its derived draws promise:
 * bounds, rough evenness, points within unit shapes, and repeatability. Fixed seeds make each test
 * draw the same numbers on every run, so the statistical bounds give the same verdict each time.
 */
#include "engine/random/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

TEST(RandomTest, MatchesThePublishedPcg32Sequence) {
    // The reference generator's output for seed 42 on stream 54: a change of
    // algorithm, or a platform difference, shows here first.
    Engine::Random random(42, 54);
    const std::array<std::uint32_t, 6> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                                   0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (const std::uint32_t value : expected) EXPECT_EQ(random.NextUInt32(), value);
}

TEST(RandomTest, TheGameSeedGivesKnownFirstValues) {
    Engine::Random random(1);
    EXPECT_EQ(random.NextUInt32(), 2607537577u);
    EXPECT_EQ(random.NextUInt32(), 204602440u);
    // A fresh generator on the same seed, so the digits start again from the first value. They
    // agree with the last decimal digits of the values above: 2607537577 gives 7 and 204602440
    // gives 0.
    Engine::Random ranges(1);
    // Braced initialisers are evaluated from left to right, so the digits stand in the order they
    // were drawn.
    const std::vector<int> digits = {ranges.Range(0, 9), ranges.Range(0, 9), ranges.Range(0, 9), ranges.Range(0, 9)};
    EXPECT_EQ(digits, (std::vector<int>{7, 0, 9, 4}));
    EXPECT_FLOAT_EQ(ranges.Value01(), 0.57907939f);
    EXPECT_FLOAT_EQ(ranges.Range(2.0f, 5.0f), 2.3218017f);
}

TEST(RandomTest, TheSameSeedRepeatsAndReseedingRestarts) {
    Engine::Random a(2024);
    Engine::Random b(2024);
    Engine::Random other(2025);
    std::vector<std::uint32_t> first;
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.NextUInt32());
        EXPECT_EQ(first.back(), b.NextUInt32());
        same += first.back() == other.NextUInt32() ? 1 : 0;
    }
    // Two unrelated 32-bit sequences hardly ever agree at the same place, so one chance match in
    // 100 is allowed and no more.
    EXPECT_LT(same, 2);
    a.Seed(2024);
    for (const std::uint32_t value : first) EXPECT_EQ(a.NextUInt32(), value);
}

TEST(RandomTest, IntegerRangesIncludeBothEndsAndStayInside) {
    struct Case {
        int Low;
        int High;
    };
    // Covers a single value, bounds given in reverse, and the whole int range, whose 2^32 values
    // are one more than a 32-bit count can hold.
    for (const Case c : {Case{0, 1}, Case{-3, 3}, Case{5, 5}, Case{10, 2}, Case{-2147483647 - 1, 2147483647}}) {
        Engine::Random random(9);
        const int low = std::min(c.Low, c.High);
        const int high = std::max(c.Low, c.High);
        bool sawLow = false;
        bool sawHigh = false;
        for (int i = 0; i < 2000; ++i) {
            const int value = random.Range(c.Low, c.High);
            ASSERT_GE(value, low);
            ASSERT_LE(value, high);
            sawLow = sawLow || value == low;
            sawHigh = sawHigh || value == high;
        }
        // Widened first, because the full range's difference of 4294967295 overflows int. Only
        // narrow ranges can be expected to show both ends in 2000 draws.
        if (static_cast<long long>(high) - low < 100) {
            EXPECT_TRUE(sawLow) << c.Low << ".." << c.High;
            EXPECT_TRUE(sawHigh) << c.Low << ".." << c.High;
        }
    }
}

TEST(RandomTest, SidesOfACoinComeOutAboutEvenly) {
    Engine::Random random(3);
    int ones = 0;
    for (int i = 0; i < 10000; ++i) ones += random.Range(0, 1);
    // A fair coin's standard deviation here is sqrt(10000 * 0.25) = 50, so the tolerance is five
    // of them.
    EXPECT_NEAR(ones, 5000, 250);
}

TEST(RandomTest, FloatsStayInTheirRanges) {
    Engine::Random random(5);
    float smallest = 1.0f;
    float largest = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float unit = random.Value01();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        smallest = std::min(smallest, unit);
        largest = std::max(largest, unit);
        const float ranged = random.Range(0.8f, 1.2f);
        ASSERT_GE(ranged, 0.8f);
        ASSERT_LE(ranged, 1.2f);
        const float reversed = random.Range(1.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 1.0f);
    }
    EXPECT_LT(smallest, 0.01f);
    EXPECT_GT(largest, 0.99f);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, PointsInAndOnTheUnitShapes) {
    Engine::Random random(8);
    for (int i = 0; i < 1000; ++i) {
        const glm::vec2 disc = random.InsideUnitCircle();
        ASSERT_LE(disc.x * disc.x + disc.y * disc.y, 1.0f);
        const glm::vec3 ball = random.InsideUnitSphere();
        ASSERT_LE(ball.x * ball.x + ball.y * ball.y + ball.z * ball.z, 1.0f);
        const glm::vec3 surface = random.OnUnitSphere();
        ASSERT_NEAR(std::sqrt(surface.x * surface.x + surface.y * surface.y + surface.z * surface.z), 1.0f, 1e-5f);
    }
}

TEST(RandomTest, AForkLeavesTheParentOnItsOwnCourse) {
    Engine::Random parent(77);
    Engine::Random copy = parent;
    Engine::Random child = parent.Fork();
    // The copy was taken before the fork, so it must fork as well to go through the same steps as
    // the parent.
    copy.Fork();
    // Whatever the child draws, the parent continues as its copy does.
    for (int i = 0; i < 50; ++i) child.NextUInt32();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(parent.NextUInt32(), copy.NextUInt32());
    // A child depends only on its parent's state: two parents with the same seed, forked at the
    // same point, give children that start alike.
    Engine::Random again(77);
    Engine::Random sameChild = again.Fork();
    Engine::Random childAgain = Engine::Random(77).Fork();
    EXPECT_EQ(sameChild.NextUInt32(), childAgain.NextUInt32());
}

}  // namespace
