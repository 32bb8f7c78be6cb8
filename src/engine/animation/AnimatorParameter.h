#pragma once

#include <cstdint>
#include <string_view>

namespace Engine {

// A parameter name of an animator, turned once into a number so that setting
// it each frame compares integers instead of strings. Views keep theirs as
// constants:
//   static constexpr Engine::AnimatorParameter IsMoving{"IsMoving"};
// The number is the 32-bit FNV-1a hash of the name; an animator refuses two
// declared names that share one.
struct AnimatorParameter {
    std::uint32_t Id = 0;
    // For messages; the view must outlive the parameter (a literal does).
    std::string_view Name;

    constexpr AnimatorParameter() = default;
    constexpr explicit AnimatorParameter(std::string_view name) : Id(Hash(name)), Name(name) {}

    static constexpr std::uint32_t Hash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
        return hash;
    }

    friend constexpr bool operator==(AnimatorParameter a, AnimatorParameter b) { return a.Id == b.Id; }
};

}  // namespace Engine
