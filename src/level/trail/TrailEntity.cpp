/*
 * Owns what the trail's three parts share: the ordered collection of animal handles and the
 * walking flag. Start-up loads the models, then builds the parts, which work together through
 * those two objects alone. The creator changes the collection, the mover places its animals and
 * sets the flag, and the animator listens to both. Queries about the animals are passed on to the
 * creator.
 */
#include "level/trail/TrailEntity.h"

#include "content/ContentProvider.h"
#include <memory>

#include "engine/templates/ObjectTemplate.h"
#include "level/trail/TrailAnimatorPM.h"
#include "level/trail/TrailCreatorPM.h"
#include "level/trail/TrailMoverPM.h"

namespace Tidewren {

// The collection and the flag exist from construction on, so their accessors can be used before
// InitializeAsync has run.
TrailEntity::TrailEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      _animalsTransforms(AddForDisposal<Engine::ReactiveCollection<Engine::ObjectHandle>>()),
      _trailIsMoving(AddForDisposal<Engine::ReactiveProperty<bool>>(false)) {}

// The creator must come last: its constructor already inserts animals, and a part built later
// would miss those arrivals. The models must be loaded before it too, since it shows what it can
// at once.
Engine::Task<void> TrailEntity::InitializeAsync() {
    co_await LoadModelsAsync();
    CreateAnimatorPM();
    CreateMoverPM();
    CreateCreatorPM();
}

// Every load starts before the first is awaited. A model that fails leaves
// its animals counted and unseen.
Engine::Task<void> TrailEntity::LoadModelsAsync() {
    std::vector<std::pair<ResourceType, Engine::Task<std::shared_ptr<const Engine::ObjectTemplate>>>> loads;
    for (const ResourceType type : AnimalModels::Types) {
        const AssetRef* reference = _ctx.Content->Animals.AnimalPrefabByResourceType(type);
        // A type skipped here keeps its null model, so its animals are counted as waiting.
        if (reference == nullptr || reference->Path.empty()) continue;
        loads.emplace_back(type,
                           LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Services->Assets, reference->Path));
    }
    // The results are taken in the order of Types, whichever load ends first.
    for (auto& [type, load] : loads) _models.Set(type, co_await load);
}

void TrailEntity::CreateAnimatorPM() {
    AddForDisposal<TrailAnimatorPM>(TrailAnimatorPM::Ctx{
        .AnimalsTransforms = _animalsTransforms, .TrailIsMoving = _trailIsMoving, .Services = _ctx.Services});
}

void TrailEntity::CreateMoverPM() {
    AddForDisposal<TrailMoverPM>(
        TrailMoverPM::Ctx{.PlayerTransform = _ctx.PlayerTransform,
                          .PlayerMovement = _ctx.PlayerMovement,
                          .AnimalsTransforms = _animalsTransforms,
                          .TrailIsMoving = _trailIsMoving,
                          .TrailGap = _ctx.PlayerConfigData.TrailGap,
                          .Services = _ctx.Services});
}

void TrailEntity::CreateCreatorPM() {
    // The creator keeps a pointer to _models, which therefore has to stay in place as long as the
    // creator is in use.
    _creator = AddForDisposal<TrailCreatorPM>(TrailCreatorPM::Ctx{.ResourceAmount = _ctx.ResourceAmount,
                                                                  .Models = &_models,
                                                                  .AnimalsTransforms = _animalsTransforms,
                                                                  .Services = _ctx.Services});
}

void TrailEntity::ListAnimals(std::vector<std::pair<ResourceType, const Engine::SceneObject*>>& out) const {
    // The creator does not exist until the models are loaded; until then the answer is an empty
    // trail.
    if (_creator == nullptr) {
        out.clear();
        return;
    }
    _creator->ListAnimals(out);
}

std::size_t TrailEntity::AnimalCount() const {
    return _creator != nullptr ? _creator->ShownCount() : 0;
}

std::int64_t TrailEntity::WaitingAnimalCount() const {
    return _creator != nullptr ? _creator->WaitingCount() : 0;
}

}  // namespace Tidewren
