#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"

namespace Tidewren {

// A decorative piece of a template that swells while the player stands on
// it and shrinks back when the player leaves (a rug, a flower bed). Only
// objects carrying an IPlayer count, coming and going alike: another
// collider leaving the plane (a crystal picked up on it) leaves it swollen.
// A running tween is not stopped, the newer one starts from wherever the
// plane is.
class InteractivePlaneView final : public Engine::Component {
public:
    struct Settings {
        std::string PlaneView;  // child path of the scaled object ("" = this object)
        float IncreaseKoef = 1.2f;
        float IncreasingTime = 0.2f;
        Engine::Ease Ease = Engine::Ease::OutBack;
    };

    InteractivePlaneView(Settings settings, Engine::TweenRunner& tweens) : _settings(std::move(settings)), _tweens(tweens) {}

    void TweenPlaneScale(const glm::vec3& scale);

protected:
    void OnEnable() override;
    void OnTriggerEnter(Engine::SceneObject& other) override;
    void OnTriggerExit(const Engine::ObjectHandle& other) override;

private:
    static bool IsPlayer(const Engine::SceneObject& object);

    Settings _settings;
    Engine::TweenRunner& _tweens;
    Engine::ObjectHandle _planeView;
    // The players standing on the plane (there is one in the game).
    std::vector<Engine::ObjectHandle> _playersOn;
    glm::vec3 _restingScale{1.0f};
};

// "InteractivePlane" with parameters planeView, increaseKoef, increasingTime, ease.
void RegisterInteractivePlane(Engine::ComponentRegistry& registry, Engine::TweenRunner& tweens);

}  // namespace Tidewren
