#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// The game's one source of uniform random numbers: a PCG32 generator (64-bit
// state, 32-bit output, permuted congruential). Every value is derived from
// its integer output with exact arithmetic (no standard-library
// distributions, whose results differ between implementations), so a seed
// gives the same sequence on every platform and a replay repeats a run.
// Cheap to copy; a copy continues the same sequence independently.
class Random {
public:
    // The stream the game runs on; another stream gives an unrelated sequence
    // from the same seed.
    static constexpr std::uint64_t DefaultStream = 54;

    Random() : Random(1) {}
    explicit Random(std::uint64_t seed, std::uint64_t stream = DefaultStream);

    // Restarts the sequence, as if newly constructed with `seed`.
    void Seed(std::uint64_t seed, std::uint64_t stream = DefaultStream);

    // The next raw 32-bit output.
    std::uint32_t NextUInt32();
    std::uint64_t NextUInt64();

    // Uniform in [minInclusive, maxInclusive], without bias; the bounds may
    // come in either order.
    int Range(int minInclusive, int maxInclusive);
    // Uniform in [0, 1): multiples of 2^-24.
    float Value01();
    // Uniform in [a, b], both ends included (b may be below a).
    float Range(float a, float b);
    bool Chance(float probability) { return Value01() < probability; }

    // Uniform inside the unit disc / ball (by rejection), and on the surface
    // of the unit sphere.
    glm::vec2 InsideUnitCircle();
    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();

    // A generator of its own, seeded from this one: a consumer that draws an
    // unknown number of values (a shake) keeps the main sequence undisturbed
    // by how many it takes.
    Random Fork();

private:
    // [-1, 1): multiples of 2^-23.
    float Signed();

    std::uint64_t _state = 0;
    std::uint64_t _increment = 1;
};

}  // namespace Engine
