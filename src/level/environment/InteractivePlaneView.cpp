#include "level/environment/InteractivePlaneView.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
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
    if (!IsPlayer(other)) return;
    const Engine::ObjectHandle player = other.Handle();
    if (std::find(_playersOn.begin(), _playersOn.end(), player) == _playersOn.end()) _playersOn.push_back(player);
    TweenPlaneScale(_restingScale * _settings.IncreaseKoef);
}

// Only a player that stood on the plane lets it shrink: a crystal picked up
// on it, or an animal walking off, changes nothing. A player destroyed on
// the plane (its exit comes with a dead handle) counts as gone.
void InteractivePlaneView::OnTriggerExit(const Engine::ObjectHandle& other) {
    if (_playersOn.empty()) return;
    std::erase_if(_playersOn, [&other](const Engine::ObjectHandle& on) { return on == other || !on.IsAlive(); });
    if (_playersOn.empty()) TweenPlaneScale(_restingScale);
}

void InteractivePlaneView::TweenPlaneScale(const glm::vec3& scale) {
    if (Engine::SceneObject* plane = _planeView.Get()) {
        _tweens.Scale(*plane, scale, _settings.IncreasingTime).SetEase(_settings.Ease);
    }
}

namespace {

InteractivePlaneView::Settings ReadSettings(const nlohmann::ordered_json& parameters) {
    Engine::ParameterReader reader(parameters, "has a value it cannot take");
    InteractivePlaneView::Settings settings;
    reader.String("planeView", settings.PlaneView);
    reader.PositiveNumber("increaseKoef", settings.IncreaseKoef);
    reader.PositiveNumber("increasingTime", settings.IncreasingTime);
    reader.Ease("ease", settings.Ease);
    reader.RefuseUnknown("InteractivePlane");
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
