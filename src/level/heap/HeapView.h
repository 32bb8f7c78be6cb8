#pragma once

#include <memory>

#include "engine/scene/ComponentRegistry.h"
#include "engine/templates/ObjectTemplate.h"
#include "level/swamp/SwampableView.h"

namespace Tidewren {

// A heap: its composition of blocks, then the animal of FinalResourceType
// sitting on top at the template's marker, as the composition's last piece,
// so that it flies last. The marker (child "AnimalSeat" unless the
// parameter animalPosition names another) is only a position and is hidden.
class HeapView final : public SwampableView {
public:
    struct Settings {
        std::string AnimalPosition = "AnimalSeat";
    };

    explicit HeapView(Settings settings) : _settings(std::move(settings)) {}

    // The model of the heap's animal, given before SetCtx; without one the
    // heap still gives its animal, from an empty final piece.
    void SetAnimalModel(std::shared_ptr<const Engine::ObjectTemplate> model) { _animalModel = std::move(model); }

protected:
    void OnCompositionMade(Engine::SceneObject& composition) override;
    void OnSpawn() override;

private:
    void CreateAnimalModel(Engine::SceneObject& composition, const Engine::SceneObject& marker);

    Settings _settings;
    std::shared_ptr<const Engine::ObjectTemplate> _animalModel;
};

// "HeapView", parameter animalPosition.
void RegisterHeapView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
