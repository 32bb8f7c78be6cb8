// What each kind of tween takes at its start and sets as it runs.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/random/Random.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/internal/TweenNode.h"

namespace Engine {

namespace {

// Takes `value` on the axes in the mask and keeps `current` on the others, so scale tweens on
// different axes can run on one object together.
glm::vec3 Masked(const glm::vec3& current, const glm::vec3& value, std::uint8_t axes) {
    return {(axes & AxisX) != 0 ? value.x : current.x, (axes & AxisY) != 0 ? value.y : current.y,
            (axes & AxisZ) != 0 ? value.z : current.z};
}

// Expects a unit direction. The helper axis is X unless the direction lies close to it, which
// keeps the cross product well away from zero: (1, 0, 0) is crossed with Y and gives (0, 0, 1).
glm::vec3 AnyPerpendicular(const glm::vec3& direction) {
    const glm::vec3 other = std::abs(direction.x) < 0.9f ? glm::vec3(1.0f, 0.0f, 0.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    return glm::normalize(glm::cross(direction, other));
}

// Waypoint `index` of a shake (1 .. Segments - 1 are offsets, Segments is the
// start again). Each heads back the way the last one came, turned by up to
// the randomness, and reaches less far as the shake fades.
glm::vec3 NextWaypoint(ShakeState& shake, int index) {
    // The zero offset brings the last segment back to the start position.
    if (index >= shake.Segments) return glm::vec3(0.0f);
    if (index == 1) {
        shake.Direction = shake.Generator.OnUnitSphere();
    } else {
        const glm::vec3 back = -shake.Direction;
        // The axis is perpendicular to `back`, so rotating about it turns the direction by the
        // full drawn angle. If the random vector is nearly parallel to `back`, the cross product
        // is too short to normalize and a fixed perpendicular replaces it.
        glm::vec3 axis = glm::cross(back, shake.Generator.OnUnitSphere());
        axis = glm::dot(axis, axis) > 1e-8f ? glm::normalize(axis) : AnyPerpendicular(back);
        const float degrees = shake.Generator.Range(-shake.Randomness, shake.Randomness);
        shake.Direction = glm::normalize(glm::angleAxis(glm::radians(degrees), axis) * back);
    }
    // With 10 segments the reach falls from 9/9 at waypoint 1 to 1/9 at waypoint 9. Start keeps
    // Segments at 2 or more, so the divisor is never zero.
    const float reach =
        shake.FadeOut ? static_cast<float>(shake.Segments - index) / static_cast<float>(shake.Segments - 1) : 1.0f;
    return shake.Direction * shake.Strength * reach;
}

// Splits the eased progress into equal segments and blends between the two waypoints around it.
// With 10 segments, eased 0.34 scales to 3.4: segment 3, 0.4 of the way along.
glm::vec3 ShakeOffset(ShakeState& shake, float eased) {
    const float scaled = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(shake.Segments);
    // Only the current pair of waypoints is kept, so the segment never goes back, even when an
    // ease does; the offset then holds at FromOffset.
    const int segment = std::max(std::min(static_cast<int>(scaled), shake.Segments - 1), shake.Segment);
    // Steps through skipped segments one by one, because each waypoint builds on the direction
    // before it. A long frame thus draws the same waypoints as several short ones.
    while (shake.Segment < segment) {
        ++shake.Segment;
        shake.FromOffset = shake.ToOffset;
        shake.ToOffset = NextWaypoint(shake, shake.Segment + 1);
    }
    const float along = std::clamp(scaled - static_cast<float>(segment), 0.0f, 1.0f);
    return glm::mix(shake.FromOffset, shake.ToOffset, along);
}

}  // namespace

// Start and Apply come right after Advance saw the target alive.
void TweenRunner::Start(TweenNode& node) {
    // Start values are read here rather than when the tween is created, so a delayed tween leaves
    // from wherever its object is by then.
    SceneObject* object = node.TargetObject;
    if (object == nullptr) return;
    switch (node.Kind) {
        case TweenKind::Move:
            node.From = object->Position();
            // The offset becomes an absolute end value in place: from 2 with an offset of 3, To
            // becomes 5. Start must therefore run once per tween, or the offset would be added to
            // again.
            if (node.Relative) node.To += node.From;
            break;
        case TweenKind::LocalMove:
        case TweenKind::LocalJump:
            node.From = object->LocalPosition();
            if (node.Relative) node.To += node.From;
            break;
        case TweenKind::Scale:
            node.From = object->LocalScale();
            if (node.Relative) node.To += node.From;
            break;
        case TweenKind::LookAt: {
            node.FromRotation = object->Rotation();
            const glm::vec3 direction = node.To - object->Position();
            // A point within about 1e-6 of the object gives no usable direction, so the object
            // keeps its rotation.
            node.ToRotation =
                glm::dot(direction, direction) > 1e-12f ? LookRotation(direction, node.Up) : node.FromRotation;
            break;
        }
        case TweenKind::Shake: {
            node.From = object->LocalPosition();
            ShakeState& shake = node.Shake;
            const double changes = std::floor(static_cast<double>(shake.Vibrato) * TicksToSeconds(node.Duration));
            // A vibrato of 10 over 0.55 s gives 5.5, so 5 segments. The lower bound of 2 leaves
            // one real waypoint before the return and keeps the fade's divisor above zero; the
            // upper bound limits the catch-up loop in ShakeOffset.
            shake.Segments = static_cast<int>(std::clamp(changes, 2.0, 100000.0));
            shake.Segment = 0;
            shake.FromOffset = glm::vec3(0.0f);
            // Segment s runs from waypoint s to waypoint s + 1, so segment 0 goes from no offset
            // to waypoint 1.
            shake.ToOffset = NextWaypoint(shake, 1);
            break;
        }
        case TweenKind::Fade:
            node.FromAlpha = node.Alpha->Alpha();
            break;
        case TweenKind::Callback:
        case TweenKind::Sequence:
            break;
    }
}

// Sets the value for a moment `elapsed` ticks into the tween, computed from the stored start and
// end rather than from the last frame's result, so errors do not build up.
void TweenRunner::Apply(TweenNode& node, Ticks elapsed) {
    SceneObject* object = node.TargetObject;
    if (object == nullptr) return;
    // Decided before the division, so a tween of zero length goes straight to its end instead of
    // dividing by zero.
    const bool atEnd = elapsed >= node.Duration;
    const float progress =
        atEnd ? 1.0f : static_cast<float>(static_cast<double>(elapsed) / static_cast<double>(node.Duration));
    const float eased = Evaluate(node.Curve, progress);
    switch (node.Kind) {
        case TweenKind::Move:
            object->SetPosition(glm::mix(node.From, node.To, eased));
            break;
        case TweenKind::LocalMove:
            object->SetLocalPosition(glm::mix(node.From, node.To, eased));
            break;
        case TweenKind::LocalJump: {
            if (atEnd) {
                object->SetLocalPosition(node.To);
                break;
            }
            glm::vec3 position = glm::mix(node.From, node.To, eased);
            // The arcs follow plain progress, so the jumps take equal time while the path beneath
            // them follows the ease. With 2 jumps, progress 0.25 gives arcs 0.5 and along 0.5,
            // where 4 * 0.5 * 0.5 = 1 lifts the object by the full Height.
            const float arcs = progress * static_cast<float>(node.Jumps);
            const float along = arcs - std::floor(arcs);
            position.y += 4.0f * node.Height * along * (1.0f - along);
            object->SetLocalPosition(position);
            break;
        }
        case TweenKind::Scale:
            // Axes outside the mask are read back from the object's present scale, so changes made
            // to them by others survive.
            object->SetLocalScale(Masked(object->LocalScale(), glm::mix(node.From, node.To, eased), node.Axes));
            break;
        case TweenKind::LookAt:
            // The end rotation is set as stored, free of the rounding slerp may add.
            object->SetRotation(atEnd ? node.ToRotation : glm::slerp(node.FromRotation, node.ToRotation, eased));
            break;
        case TweenKind::Shake: {
            // Puts back the exact start position, unrounded even with Snapping.
            if (atEnd) {
                object->SetLocalPosition(node.From);
                break;
            }
            glm::vec3 position = node.From + ShakeOffset(node.Shake, eased);
            // Rounds the whole local position, not just the offset, to whole units.
            if (node.Shake.Snapping) position = glm::round(position);
            object->SetLocalPosition(position);
            break;
        }
        case TweenKind::Fade:
            // Not clamped here: an overshooting ease passes values beyond the two alphas to the
            // target.
            node.Alpha->SetAlpha(node.FromAlpha + (node.ToAlpha - node.FromAlpha) * eased);
            break;
        case TweenKind::Callback:
        case TweenKind::Sequence:
            break;
    }
}

// Like the other factories below, this only fills in the end value and options; the start value
// waits for Start.
TweenHandle TweenRunner::Move(SceneObject& object, const glm::vec3& position, double seconds) {
    const std::uint32_t slot = Create(TweenKind::Move, object, seconds);
    Node(slot).To = position;
    return MakeHandle(slot);
}

TweenHandle TweenRunner::LocalMove(SceneObject& object, const glm::vec3& localPosition, double seconds) {
    const std::uint32_t slot = Create(TweenKind::LocalMove, object, seconds);
    Node(slot).To = localPosition;
    return MakeHandle(slot);
}

TweenHandle TweenRunner::LocalJump(SceneObject& object, const glm::vec3& localPosition, float height, int jumps,
                                   double seconds) {
    const std::uint32_t slot = Create(TweenKind::LocalJump, object, seconds);
    TweenNode& node = Node(slot);
    node.To = localPosition;
    node.Height = height;
    // A count of zero or less becomes one, since with no arcs the height would never show.
    node.Jumps = std::max(jumps, 1);
    return MakeHandle(slot);
}

TweenHandle TweenRunner::Scale(SceneObject& object, const glm::vec3& localScale, double seconds) {
    const std::uint32_t slot = Create(TweenKind::Scale, object, seconds);
    Node(slot).To = localScale;
    return MakeHandle(slot);
}

TweenHandle TweenRunner::ScaleX(SceneObject& object, float x, double seconds) {
    const std::uint32_t slot = Create(TweenKind::Scale, object, seconds);
    // The zeros are fillers: the axis mask keeps them from reaching the object.
    Node(slot).To = glm::vec3(x, 0.0f, 0.0f);
    Node(slot).Axes = AxisX;
    return MakeHandle(slot);
}

TweenHandle TweenRunner::ScaleY(SceneObject& object, float y, double seconds) {
    const std::uint32_t slot = Create(TweenKind::Scale, object, seconds);
    Node(slot).To = glm::vec3(0.0f, y, 0.0f);
    Node(slot).Axes = AxisY;
    return MakeHandle(slot);
}

TweenHandle TweenRunner::ScaleZ(SceneObject& object, float z, double seconds) {
    const std::uint32_t slot = Create(TweenKind::Scale, object, seconds);
    Node(slot).To = glm::vec3(0.0f, 0.0f, z);
    Node(slot).Axes = AxisZ;
    return MakeHandle(slot);
}

TweenHandle TweenRunner::LookAt(SceneObject& object, const glm::vec3& worldPoint, double seconds,
                                const glm::vec3& up) {
    const std::uint32_t slot = Create(TweenKind::LookAt, object, seconds);
    Node(slot).To = worldPoint;
    Node(slot).Up = up;
    return MakeHandle(slot);
}

TweenHandle TweenRunner::ShakePosition(SceneObject& object, double seconds, const glm::vec3& strength,
                                       const ShakeOptions& options) {
    const std::uint32_t slot = Create(TweenKind::Shake, object, seconds);
    ShakeState& shake = Node(slot).Shake;
    shake.Strength = strength;
    // A negative vibrato becomes 0, which Start then raises to the minimum of two segments.
    shake.Vibrato = std::max(options.Vibrato, 0.0f);
    // At 0 degrees the shake swings back and forth along one line; at 180 the next direction may
    // turn all the way round.
    shake.Randomness = std::clamp(options.Randomness, 0.0f, 180.0f);
    shake.Snapping = options.Snapping;
    shake.FadeOut = options.FadeOut;
    // Waypoints are drawn from the shake's own generator, so their number does not affect what
    // others draw from _random.
    shake.Generator = _random.Fork();
    return MakeHandle(slot);
}

TweenHandle TweenRunner::ShakePosition(SceneObject& object, double seconds, float strength,
                                       const ShakeOptions& options) {
    return ShakePosition(object, seconds, glm::vec3(strength), options);
}

TweenHandle TweenRunner::Fade(SceneObject& owner, IAlphaTarget& target, float alpha, double seconds) {
    const std::uint32_t slot = Create(TweenKind::Fade, owner, seconds);
    // Kept as a bare pointer, while the node is created on `owner`: the target has to stay valid
    // for as long as the tween may run.
    Node(slot).Alpha = &target;
    Node(slot).ToAlpha = alpha;
    return MakeHandle(slot);
}

}  // namespace Engine
