#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/camera/FollowCameraRig.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRunner.h"

namespace Tidewren {

// How long the camera's visit to a place takes, and how far it stands back.
struct CameraRevealSettings {
    // From the player (or the place before) to the place.
    double GlideSeconds = 1.2;
    // Held on the place.
    double HoldSeconds = 0.8;
    // From the place back to the player.
    double ReturnSeconds = 1.0;
    // The distance to the place as a multiple of the distance to the player.
    float Zoom = 1.3f;
};

// The camera's visits to places where something happened: it glides to the
// place, holds there and glides back to the player, who keeps walking all the
// while (the rig keeps following the player underneath; a visit only blends
// its framing towards the place). A place asked for while the camera is on
// its way or holding waits its turn and is flown to straight from the place
// before; one asked for on the way back turns the camera round from where it
// is. Everything runs on the game's tweens, on the simulated clock, and dies
// with the owner object: nothing stays behind when the camera goes.
class CameraReveals {
public:
    CameraReveals(CameraRevealSettings settings, Engine::SceneObject& owner,
                  Engine::ComponentHandle<Engine::FollowCameraRig> rig, Engine::TweenRunner& tweens);
    CameraReveals(const CameraReveals&) = delete;
    CameraReveals& operator=(const CameraReveals&) = delete;

    void Show(const glm::vec3& place);
    // Visiting a place, waiting for one, or on the way back.
    bool IsShowing() const { return _phase != Phase::Idle; }
    std::size_t Waiting() const { return _waiting.size(); }
    const CameraRevealSettings& Settings() const { return _settings; }
    // The longest one visit keeps the camera off the player.
    double VisitSeconds() const { return _settings.GlideSeconds + _settings.HoldSeconds + _settings.ReturnSeconds; }

private:
    enum class Phase { Idle, Going, Returning };

    // A blend factor the tweens drive (as they drive an opacity) and the
    // camera's framing follows.
    class Blend final : public Engine::IAlphaTarget {
    public:
        explicit Blend(CameraReveals& owner) : _owner(owner) {}
        float Alpha() const override { return Value; }
        void SetAlpha(float alpha) override {
            Value = alpha;
            _owner.Frame();
        }
        float Value = 0.0f;

    private:
        CameraReveals& _owner;
    };

    void Visit(const glm::vec3& place);
    void Held();
    void Return();
    void Frame();
    glm::vec3 FramedPlace() const;

    CameraRevealSettings _settings;
    Engine::ObjectHandle _owner;
    Engine::ComponentHandle<Engine::FollowCameraRig> _rig;
    Engine::TweenRunner& _tweens;
    Phase _phase = Phase::Idle;
    // The camera heads from _from to _to as _travel goes from 0 to 1, and
    // away from the player as _weight does.
    glm::vec3 _from{0.0f};
    glm::vec3 _to{0.0f};
    Blend _travel{*this};
    Blend _weight{*this};
    Engine::SequenceHandle _running;
    std::vector<glm::vec3> _waiting;
};

}  // namespace Tidewren
