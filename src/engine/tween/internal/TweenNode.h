#pragma once

#include <cstdint>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/random/Random.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/time/Ticks.h"
#include "engine/tween/Ease.h"

namespace Engine {

class IAlphaTarget;
class SceneObject;

enum class TweenKind : std::uint8_t { Move, LocalMove, LocalJump, Scale, LookAt, Shake, Fade, Callback, Sequence };

// Free: the slot waits for reuse. Waiting: created, its start values not yet
// taken. Running: started. Finished and Killed: over, freed at the end of the
// runner's next update.
enum class TweenState : std::uint8_t { Free, Waiting, Running, Finished, Killed };

inline constexpr std::uint32_t NoTween = 0xFFFFFFFFu;
inline constexpr std::uint64_t NeverSeen = 0xFFFFFFFFFFFFFFFFu;

inline constexpr std::uint8_t AxisX = 1;
inline constexpr std::uint8_t AxisY = 2;
inline constexpr std::uint8_t AxisZ = 4;
inline constexpr std::uint8_t AllAxes = AxisX | AxisY | AxisZ;

// A position shake runs through waypoints: the start, Segments - 1 random
// offsets and the start again. Only the segment being played is kept; the
// next waypoint is drawn from the shake's own generator when time reaches it.
struct ShakeState {
    glm::vec3 Strength{0.0f};
    float Vibrato = 10.0f;
    float Randomness = 90.0f;
    bool Snapping = false;
    bool FadeOut = true;
    int Segments = 2;
    int Segment = 0;
    glm::vec3 FromOffset{0.0f};
    glm::vec3 ToOffset{0.0f};
    glm::vec3 Direction{0.0f};
    Random Generator;
};

// One tween, sequence or sequence callback, kept in a slot of the runner.
// Sequences hold their children as a list of slots in the order they were
// added.
struct TweenNode {
    std::uint32_t Generation = 0;
    TweenState State = TweenState::Free;
    TweenKind Kind = TweenKind::Callback;
    Ease Curve = Ease::Unset;
    std::uint8_t Axes = AllAxes;
    bool Relative = false;
    bool HasTarget = false;
    bool HasLink = false;
    // Set while the runner advances this root, so that a completion asked
    // for by one of its own callbacks waits until the advance is over.
    bool Advancing = false;
    bool CompleteRequested = false;

    // Roots: elapsed time is now - Created - Delay. Children: Offset is the
    // start within the parent sequence.
    Ticks Created = 0;
    Ticks Delay = 0;
    Ticks Offset = 0;
    Ticks Duration = 0;

    ObjectHandle Target;
    ObjectHandle Link;
    // What Target refers to, for the moves and scales of a tween whose
    // target has just been seen alive.
    SceneObject* TargetObject = nullptr;
    IAlphaTarget* Alpha = nullptr;
    // SceneObject::DestroyedSoFar() when the target, the link and those of
    // the live children were last all seen alive; while the count stays the
    // same they need no look.
    std::uint64_t SeenAliveAt = NeverSeen;

    glm::vec3 From{0.0f};
    glm::vec3 To{0.0f};
    glm::vec3 Up{0.0f, 1.0f, 0.0f};
    glm::quat FromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat ToRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float FromAlpha = 0.0f;
    float ToAlpha = 0.0f;
    float Height = 0.0f;
    int Jumps = 1;
    ShakeState Shake;

    std::function<void()> OnComplete;

    std::uint32_t Parent = NoTween;
    std::uint32_t FirstChild = NoTween;
    std::uint32_t LastChild = NoTween;
    std::uint32_t NextSibling = NoTween;
    // Sequences: where the item added last starts (a join starts there).
    Ticks LastPlacedAt = 0;

    bool IsLive() const { return State == TweenState::Waiting || State == TweenState::Running; }
};

}  // namespace Engine
