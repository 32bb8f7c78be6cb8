/*
 * Runs the camera's visits as a small state machine over two blend factors: _weight, how far the
 * framing leaves the player, and _travel, how far it has got from one place to the next. Show
 * either starts a visit or queues the place, Held goes on to the next place or back, and Return
 * ends in Idle. Each step of a tween calls Frame, which hands the blended point to the rig.
 */
#include "level/camera/CameraReveals.h"

#include <glm/common.hpp>

#include "engine/scene/SceneObject.h"

namespace Tidewren {

namespace {

// Starts and ends at rest, so the camera neither jerks off the player nor
// bumps into the place.
constexpr Engine::Ease GlideEase = Engine::Ease::InOutSine;

}  // namespace

CameraReveals::CameraReveals(CameraRevealSettings settings, Engine::SceneObject& owner,
                             Engine::ComponentHandle<Engine::FollowCameraRig> rig, Engine::TweenRunner& tweens)
    : _settings(settings), _owner(owner.Handle()), _rig(std::move(rig)), _tweens(tweens) {
    _waiting.reserve(4);
}

void CameraReveals::Show(const glm::vec3& place) {
    switch (_phase) {
        case Phase::Idle:
            Visit(place);
            return;
        case Phase::Going:
            _waiting.push_back(place);
            return;
        case Phase::Returning:
            // Left running, the return would keep pulling _weight to 0 and then set the phase to
            // Idle in the middle of the new visit.
            _running.Kill();
            Visit(place);
            return;
    }
}

// From the player, or on from wherever the camera frames now (the place
// before, or part of the way back from it).
void CameraReveals::Visit(const glm::vec3& place) {
    Engine::SceneObject* owner = _owner.Get();
    if (owner == nullptr) return;
    // Off the player, the camera sets out from the point it frames now, which has to be read
    // before _travel is reset. On the player there is no earlier place, so _travel starts at 1 and
    // _weight alone does the glide.
    if (_weight.Value > 0.0f) {
        _from = FramedPlace();
        _travel.Value = 0.0f;
    } else {
        _from = place;
        _travel.Value = 1.0f;
    }
    _to = place;
    _phase = Phase::Going;
    Engine::SequenceHandle visit = _tweens.Sequence();
    visit.Append(_tweens.Fade(*owner, _weight, 1.0f, _settings.GlideSeconds).SetEase(GlideEase));
    if (_travel.Value < 1.0f) {
        visit.Join(_tweens.Fade(*owner, _travel, 1.0f, _settings.GlideSeconds).SetEase(GlideEase));
    }
    visit.AppendInterval(_settings.HoldSeconds);
    // The phase stays Going through the hold, so a place asked for meanwhile is queued and found
    // by Held.
    visit.AppendCallback([this] { Held(); });
    visit.LinkTo(*owner);
    _running = visit;
    Frame();
}

void CameraReveals::Held() {
    if (_waiting.empty()) {
        Return();
        return;
    }
    // A copy, because erasing the front would leave a reference to it invalid.
    const glm::vec3 next = _waiting.front();
    _waiting.erase(_waiting.begin());
    Visit(next);
}

void CameraReveals::Return() {
    Engine::SceneObject* owner = _owner.Get();
    if (owner == nullptr) return;
    _phase = Phase::Returning;
    Engine::SequenceHandle back = _tweens.Sequence();
    back.Append(_tweens.Fade(*owner, _weight, 0.0f, _settings.ReturnSeconds).SetEase(GlideEase));
    back.AppendCallback([this] {
        _phase = Phase::Idle;
        // Set directly and not through SetAlpha, hence the call to Frame, which gives the rig its
        // zero weight.
        _weight.Value = 0.0f;
        Frame();
    });
    back.LinkTo(*owner);
    _running = back;
}

void CameraReveals::Frame() {
    Engine::FollowCameraRig* rig = _rig.Get();
    if (rig == nullptr) return;
    rig->SetFramedPoint({.Point = FramedPlace(), .Weight = _weight.Value, .Zoom = _settings.Zoom});
}

// With x going from 0 to 8 and _travel at 0.25, the framed x is 2.
glm::vec3 CameraReveals::FramedPlace() const { return glm::mix(_from, _to, _travel.Value); }

}  // namespace Tidewren
