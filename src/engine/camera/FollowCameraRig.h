#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectHandle.h"

namespace Engine {

struct FollowCameraSettings {
    // Where the camera stands relative to its follow target, in world axes:
    // above and behind a target that walks towards +z.
    glm::vec3 Offset{0.0f, 9.0f, -8.0f};
    // Added to the look-at target's position: the point the camera aims at.
    glm::vec3 LookOffset{0.0f, 1.0f, 0.0f};
    // Seconds: the time constant of the position's approach (0 snaps). After
    // `Damping` seconds the camera has covered 63% of a jump of its target,
    // after three times that 95%, at any frame rate.
    float Damping = 0.25f;
    // The same for turning towards the look-at point.
    float LookDamping = 0.1f;
};

// A place the rig frames for a while instead of its targets (a camera
// showing the player where something happened). Weight blends from the
// targets (0) to the place (1); at 1 the rig aims at Point itself (no look
// offset) from Zoom times as far away as it stands from its look point,
// along the same bearing.
struct FramedPoint {
    glm::vec3 Point{0.0f};
    float Weight = 0.0f;
    float Zoom = 1.0f;
};

// The offset of a camera `distance` away from its target, looking down at
// it by `pitchDegrees` and turned by `yawDegrees` (0: looking along +z).
glm::vec3 OffsetFromAngle(float distance, float pitchDegrees, float yawDegrees);

// Moves its object (which carries the Camera; one is added when missing)
// after a follow target and turns it towards a look-at target. It updates in
// the end-of-frame phase, after fixed steps, every-frame sources and tweens
// have moved the targets, so the rendered frame sees the camera where the
// target is now. Each update eases by the frame's game time delta:
//
//   position += (target + Offset - position) * (1 - exp(-dt / Damping))
//   rotation  = slerp(rotation, look rotation, 1 - exp(-dt / LookDamping))
//
// Without a follow target it stays where it is (its template pose); without
// a look-at target it keeps its rotation. A destroyed target counts as none.
// A framed point with a weight above 0 pulls both towards it, with the same
// damping, whether or not there are targets.
class FollowCameraRig final : public Component {
public:
    explicit FollowCameraRig(FollowCameraSettings settings = {}) : _settings(settings) {}

    const FollowCameraSettings& Settings() const { return _settings; }
    void SetSettings(const FollowCameraSettings& settings) { _settings = settings; }

    void SetFollow(ObjectHandle target) { _follow = std::move(target); }
    void SetLookAt(ObjectHandle target) { _lookAt = std::move(target); }
    // Both at once, as the game points the rig at the player (an empty
    // handle clears both).
    void SetTarget(const ObjectHandle& target) {
        _follow = target;
        _lookAt = target;
    }
    const ObjectHandle& Follow() const { return _follow; }
    const ObjectHandle& LookAt() const { return _lookAt; }

    // Weight 0 (the default) leaves the targets alone; the weight is clamped
    // to [0, 1] where it is used, so an overshooting ease stays in between.
    void SetFramedPoint(const FramedPoint& framed) { _framed = framed; }
    const FramedPoint& Framed() const { return _framed; }

    // Where the camera heads for now: the follow target plus the offset, or
    // the object's own position without one, blended towards the framed
    // point; the look rotation likewise.
    glm::vec3 DesiredPosition() const;
    glm::quat DesiredRotation() const;
    // Puts the camera there at once (a level start, a cut).
    void SnapToTargets();
    // One eased step of `seconds`; the rig calls it every frame itself.
    void Step(double seconds);

protected:
    void OnAdded() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float FramedWeight() const;

    FollowCameraSettings _settings;
    ObjectHandle _follow;
    ObjectHandle _lookAt;
    FramedPoint _framed;
    Subscription _update;
};

}  // namespace Engine
