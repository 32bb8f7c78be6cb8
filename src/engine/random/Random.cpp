/*
 * A PCG32 generator and the draws built on it. NextUInt32 is the one place that advances the
 * state, so the same seed, stream and order of calls repeat the same results. Several methods
 * redraw until a value fits, so how many steps a call takes can vary.
 */
#include "engine/random/Random.h"

#include <cmath>
#include <utility>

namespace Engine {

namespace {

constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
constexpr float TwoToMinus24 = 1.0f / 16777216.0f;
constexpr float TwoToMinus23 = 1.0f / 8388608.0f;

}  // namespace

Random::Random(std::uint64_t seed, std::uint64_t stream) { Seed(seed, stream); }

void Random::Seed(std::uint64_t seed, std::uint64_t stream) {
    _state = 0;
    // The increment must be odd for the state to run through all 2^64 values; stream 5 gives 11.
    // The shift drops the stream's top bit.
    _increment = (stream << 1u) | 1u;
    NextUInt32();
    _state += seed;
    NextUInt32();
}

std::uint32_t Random::NextUInt32() {
    const std::uint64_t old = _state;
    _state = old * Multiplier + _increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask keeps a rotation of 0 from shifting by 32, which is undefined.
    return (xorShifted >> rotation) | (xorShifted << ((0u - rotation) & 31u));
}

std::uint64_t Random::NextUInt64() {
    // Drawn in its own statement, because the order of two calls within one expression is not
    // fixed.
    const std::uint64_t high = NextUInt32();
    return (high << 32u) | NextUInt32();
}

// Range(1, 6) has span 6 and threshold 4: draws 0 to 3 are redrawn, leaving a count that 6 divides
// evenly.
int Random::Range(int minInclusive, int maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    // The span as unsigned arithmetic; 0 stands for the whole 2^32.
    const std::uint32_t span =
        static_cast<std::uint32_t>(maxInclusive) - static_cast<std::uint32_t>(minInclusive) + 1u;
    std::uint32_t draw = NextUInt32();
    if (span != 0) {
        // Rejects the low values that would make some remainders likelier.
        const std::uint32_t threshold = (0u - span) % span;
        while (draw < threshold) draw = NextUInt32();
        draw %= span;
    }
    return static_cast<int>(static_cast<std::uint32_t>(minInclusive) + draw);
}

// A float holds 24 bits exactly, so the largest result stays just below 1.
float Random::Value01() { return static_cast<float>(NextUInt32() >> 8u) * TwoToMinus24; }

float Random::Range(float a, float b) {
    // 2^24 - 1 steps, so both ends can come out.
    const float unit = static_cast<float>(NextUInt32() >> 8u) / 16777215.0f;
    return a + (b - a) * unit;
}

// From -1 up to, but not including, 1.
float Random::Signed() { return static_cast<float>(NextUInt32() >> 8u) * TwoToMinus23 - 1.0f; }

glm::vec2 Random::InsideUnitCircle() {
    // Points of the square outside the circle are redrawn, which keeps the rest evenly spread.
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        if (x * x + y * y <= 1.0f) return {x, y};
    }
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        const float x = Signed();
        const float y = Signed();
        const float z = Signed();
        if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        const glm::vec3 p = InsideUnitSphere();
        const float lengthSquared = p.x * p.x + p.y * p.y + p.z * p.z;
        // Too near the centre, the direction would be mostly rounding.
        if (lengthSquared < 1e-6f) continue;
        return p / std::sqrt(lengthSquared);
    }
}

// Advances this generator by four draws, so forking changes what it yields next.
Random Random::Fork() {
    const std::uint64_t seed = NextUInt64();
    const std::uint64_t stream = NextUInt64();
    return Random(seed, stream);
}

}  // namespace Engine
