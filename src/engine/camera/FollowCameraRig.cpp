/*
 * Eases an object towards a wanted position and rotation once per frame. Enabling the rig
 * subscribes Step to the scheduler's end of frame, and disabling it ends that subscription. Step
 * and SnapToTargets share the same wanted pose and differ only in how much of the way they cover.
 */
#include "engine/camera/FollowCameraRig.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

namespace {

// The share of the remaining way covered in `seconds` by an exponential
// approach with time constant `damping`.
float Approach(double seconds, float damping) {
    if (!(damping > 0.0f)) return 1.0f;
    if (!(seconds > 0.0)) return 0.0f;
    // Splitting a frame changes nothing: at damping 0.25, one step of 0.25 s leaves e^-1 = 0.37 of
    // the way, and two of 0.125 s leave 0.61 * 0.61 = 0.37.
    return static_cast<float>(1.0 - std::exp(-seconds / static_cast<double>(damping)));
}

}  // namespace

glm::vec3 OffsetFromAngle(float distance, float pitchDegrees, float yawDegrees) {
    const glm::vec3 forward = EulerDegreesToRotation({pitchDegrees, yawDegrees, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
    // At pitch 0 and yaw 0 forward is +z, so distance 12 gives (0, 0, -12): the camera stands
    // behind and looks ahead.
    return -forward * distance;
}

void FollowCameraRig::OnAdded() {
    if (Object().GetComponent<Camera>() == nullptr) Object().AddComponent<Camera>();
}

void FollowCameraRig::OnEnable() {
    Scheduler& scheduler = Object().GetScene().GetScheduler();
    // The callback keeps a bare pointer to the rig, so the registration must not outlive it;
    // _update ends it on disable or destruction.
    _update = scheduler.EndOfFrame([this, &scheduler] { Step(scheduler.Time().DeltaSeconds()); });
}

void FollowCameraRig::OnDisable() { _update.Dispose(); }

float FollowCameraRig::FramedWeight() const { return std::clamp(_framed.Weight, 0.0f, 1.0f); }

glm::vec3 FollowCameraRig::DesiredPosition() const {
    const SceneObject* follow = _follow.Get();
    const glm::vec3 own = follow != nullptr ? follow->Position() + _settings.Offset : Object().Position();
    const float weight = FramedWeight();
    if (!(weight > 0.0f)) return own;
    // Offset minus LookOffset leads from the look point to the camera. The default settings give
    // (0, 8, -8), so Zoom 0.5 stands at Point + (0, 4, -4).
    const glm::vec3 framed = _framed.Point + (_settings.Offset - _settings.LookOffset) * _framed.Zoom;
    return glm::mix(own, framed, weight);
}

glm::quat FollowCameraRig::DesiredRotation() const {
    const SceneObject* look = _lookAt.Get();
    const float weight = FramedWeight();
    if (look == nullptr && !(weight > 0.0f)) return Object().Rotation();
    // Without a look-at target both ends of the blend are the framed point, so even a small weight
    // aims fully at it.
    const glm::vec3 own = look != nullptr ? look->Position() + _settings.LookOffset : _framed.Point;
    // Measured from where the object stands now, not from DesiredPosition, so callers move the
    // object before they ask for the rotation.
    const glm::vec3 direction = glm::mix(own, _framed.Point, weight) - Object().Position();
    // Closer than about 1e-6 to the look point there is no usable direction, so the rotation is
    // kept.
    return glm::dot(direction, direction) > 1e-12f ? LookRotation(direction) : Object().Rotation();
}

void FollowCameraRig::SnapToTargets() {
    Object().SetPosition(DesiredPosition());
    Object().SetRotation(DesiredRotation());
}

void FollowCameraRig::Step(double seconds) {
    SceneObject& object = Object();
    const bool framing = FramedWeight() > 0.0f;
    if (_follow || framing) {
        const glm::vec3 position = object.Position();
        object.SetPosition(position + (DesiredPosition() - position) * Approach(seconds, _settings.Damping));
    }
    if (_lookAt || framing) {
        object.SetRotation(glm::slerp(object.Rotation(), DesiredRotation(), Approach(seconds, _settings.LookDamping)));
    }
}

}  // namespace Engine
