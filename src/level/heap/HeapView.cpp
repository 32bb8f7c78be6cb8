/*
 * Adds the animal to a heap's composition of blocks and registers the component under its template
 * name. Once the composition is made, a hook appends the animal as one more child and poses it at
 * the marker; a second hook hides the marker at spawn.
 */
#include "level/heap/HeapView.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"

namespace Tidewren {

void HeapView::OnCompositionMade(Engine::SceneObject& composition) {
    if (ContextRecord().FinalResourceType == ResourceType::None) return;
    // Without the marker the animal takes the pose of the heap's own object.
    const Engine::SceneObject* marker = Object().Find(_settings.AnimalPosition);
    CreateAnimalModel(composition, marker != nullptr ? *marker : Object());
}

void HeapView::OnSpawn() {
    SwampableView::OnSpawn();
    if (Engine::SceneObject* marker = Object().Find(_settings.AnimalPosition)) marker->SetActive(false);
}

// The animal is the composition's last child whether or not it has a model:
// the burst gives the last piece as the animal, so it must never be a block.
void HeapView::CreateAnimalModel(Engine::SceneObject& composition, const Engine::SceneObject& marker) {
    Engine::SceneObject& animal =
        _animalModel && ContextRecord().Services->Instantiator != nullptr
            ? ContextRecord().Services->Instantiator->Instantiate(*_animalModel, &composition)
            : Object().GetScene().CreateObject("Animal", &composition);
    // The animal hangs under the composition, not under the marker, so the pose is copied once and
    // a marker moved later does not take the animal along.
    animal.SetPosition(marker.Position());
    animal.SetRotation(marker.Rotation());
}

void RegisterHeapView(Engine::ComponentRegistry& registry) {
    // Shared by both callbacks below, so they accept the same parameters: the first builds the
    // component from the settings, the second drops them and reads only to have bad parameters
    // refused.
    const auto read = [](const nlohmann::ordered_json& parameters) {
        Engine::ParameterReader reader(parameters);
        HeapView::Settings settings;
        reader.String("animalPosition", settings.AnimalPosition);
        reader.RefuseUnknown();
        return settings;
    };
    registry.Register(
        "HeapView",
        [read](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<HeapView>(read(parameters));
        },
        [read](const nlohmann::ordered_json& parameters) { read(parameters); });
}

}  // namespace Tidewren
