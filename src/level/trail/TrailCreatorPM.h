#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/EngineServices.h"
#include "engine/core/ILog.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/BaseDisposable.h"
#include "content/ResourceType.h"
#include "level/trail/AnimalModels.h"

namespace Tidewren {

// Keeps the trail's animals equal to the game-wide animal amounts. Each
// animal counted is either shown (an object of its model, in the trail) or
// waiting; for every animal type shown + waiting is the amount (a negative
// amount counts as none).
//
// Built, it creates the animals of the amounts there are, in the
// dictionary's order. When an amount changes, new animals join the front of
// the trail (index 0 of the transforms) and animals that go are the oldest
// of their type, wherever they walk; an amount set to what it was changes
// nothing, a type that has none left loses nothing, and other resources are
// ignored. A key added to the dictionary counts as its amount arriving, a key
// removed as its amount leaving.
//
// At most MaxShownAnimals are shown at once: a huge amount (a saved count of
// thousands) must not build thousands of objects, and from the hundredth
// animal on they all stand on the oldest point of the player's path anyway.
// The rest wait, counted per type. Animals that go are taken from the
// waiting ones of their type first, then from the shown ones (the oldest);
// whenever places are free, waiting animals are shown, type by type in the
// dictionary's order. Animals of a type without a model wait for good.
//
// Disposed, it destroys every animal object it made.
class TrailCreatorPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourceAmount;
        const AnimalModels* Models;
        Engine::ReactiveCollection<Engine::ObjectHandle>* AnimalsTransforms;
        // Its Log hears of a model that cannot be built.
        const Tools::EngineServices* Services;
    };

    static constexpr std::size_t MaxShownAnimals = 1000;

    explicit TrailCreatorPM(Ctx ctx);

    // Replaces `out` with the shown animals, front of the trail first (null
    // for an object destroyed by someone else meanwhile).
    void ListAnimals(std::vector<std::pair<ResourceType, const Engine::SceneObject*>>& out) const;
    std::size_t ShownCount() const { return _animals.size(); }
    // Counted but not shown: beyond the limit, or of a type without a model.
    std::int64_t WaitingCount() const;

protected:
    void OnDispose() override;

private:
    void Sync(ResourceType type, std::int32_t amount);
    void ShowWaiting();
    bool Create(ResourceType type);
    void RemoveOldest(ResourceType type);

    Ctx _ctx;
    // Shown animals in creation order, oldest first; the trail holds them
    // newest first.
    std::vector<std::pair<ResourceType, Engine::ObjectHandle>> _animals;
    std::array<std::int64_t, AnimalModels::TypeCount> _shown{};
    std::array<std::int64_t, AnimalModels::TypeCount> _waiting{};
    // Models the instantiator refused: not tried again.
    std::array<bool, AnimalModels::TypeCount> _broken{};
};

}  // namespace Tidewren
