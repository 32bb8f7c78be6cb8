#include "level/environment/InteractivePlaneView.h"

#include "engine/scene/SceneObject.h"
#include "content/IPlayer.h"

namespace Tidewren {

// The first time the object is enabled its template's children all exist.
void InteractivePlaneView::OnEnable() {
    if (_planeView.IsAlive()) return;
    Engine::SceneObject* plane = _settings.PlaneView.empty() ? &Object() : Object().Find(_settings.PlaneView);
    if (plane == nullptr) plane = &Object();
    _planeView = plane->Handle();
    _restingScale = plane->LocalScale();
}

bool InteractivePlaneView::IsPlayer(const Engine::SceneObject& object) { return object.GetComponent<IPlayer>() != nullptr; }

void InteractivePlaneView::OnTriggerEnter(Engine::SceneObject& other) {
    if (IsPlayer(other)) TweenPlaneScale(_restingScale * _settings.IncreaseKoef);
}

void InteractivePlaneView::OnTriggerExit(const Engine::ObjectHandle& other) {
    // A player destroyed while on the plane still lets it shrink back.
    if (!other.IsAlive() || IsPlayer(*other.Get())) TweenPlaneScale(_restingScale);
}

void InteractivePlaneView::TweenPlaneScale(const glm::vec3& scale) {
    if (Engine::SceneObject* plane = _planeView.Get()) {
        _tweens.Scale(*plane, scale, _settings.IncreasingTime).SetEase(_settings.Ease);
    }
}

namespace {

InteractivePlaneView::Settings ReadSettings(const nlohmann::ordered_json& parameters) {
    InteractivePlaneView::Settings settings;
    for (const auto& [key, value] : parameters.items()) {
        if (key == "planeView" && value.is_string()) {
            settings.PlaneView = value.get<std::string>();
        } else if (key == "increaseKoef" && value.is_number() && value.get<float>() > 0.0f) {
            settings.IncreaseKoef = value.get<float>();
        } else if (key == "increasingTime" && value.is_number() && value.get<float>() > 0.0f) {
            settings.IncreasingTime = value.get<float>();
        } else if (key == "ease" && value.is_string() && Engine::ParseEase(value.get<std::string>())) {
            settings.Ease = *Engine::ParseEase(value.get<std::string>());
        } else {
            throw Engine::ComponentParameterError(key, key == "planeView" || key == "increaseKoef" ||
                                                               key == "increasingTime" || key == "ease"
                                                           ? "has a value it cannot take"
                                                           : "is not a parameter of InteractivePlane");
        }
    }
    return settings;
}

}  // namespace

void RegisterInteractivePlane(Engine::ComponentRegistry& registry, Engine::TweenRunner& tweens) {
    registry.Register(
        "InteractivePlane",
        [&tweens](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<InteractivePlaneView>(ReadSettings(parameters), tweens);
        },
        [](const nlohmann::ordered_json& parameters) { ReadSettings(parameters); });
}

}  // namespace Tidewren
