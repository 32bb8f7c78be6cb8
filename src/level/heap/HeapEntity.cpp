#include "level/heap/HeapEntity.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "content/HeapSaveData.h"
#include "content/ResourceTypeNames.h"
#include "content/ResourceTypeParser.h"
#include "level/swamp/TemplateLoading.h"

namespace Tidewren {

HeapEntity::HeapEntity(Ctx ctx) : _ctx(std::move(ctx)), _links(*this) {}

// A heap whose animal is neither None nor an animal is a content fault the
// checker refuses; should one reach the game it is refused here, before
// anything is made, and the zone goes on without it.
Engine::Task<void> HeapEntity::InitializeAsync() {
    const ResourceType animal = _ctx.HeapConfigData->AnimalType;
    if (animal != ResourceType::None && !ResourceTypeParser::IsAnimalResource(animal)) {
        throw std::logic_error("heap " + std::to_string(_ctx.HeapConfigData->InstanceID) + ": \"" +
                               std::string(ResourceTypeName(animal)) + "\" is not an animal");
    }
    co_await CreateViewAsync();
    // The respawn spawns the heap at once, so it stands as soon as it is
    // initialised.
    _links.CreatePMs(*this, _ctx.HeapConfigData->RespawnTime, _ctx.Content->Settings.SwampSettings,
                     *_ctx.Scheduler);
}

Engine::Task<void> HeapEntity::CreateViewAsync() {
    const AssetRef* animalRef = _ctx.Content->Animals.AnimalPrefabByResourceType(_ctx.HeapConfigData->AnimalType);
    auto heapLoad = LoadTemplateAsync(*this, *_ctx.Assets, _ctx.LevelConfigData->HeapPrefabRef.Path);
    auto compositionLoad = LoadTemplateAsync(*this, *_ctx.Assets, _ctx.Content->Heaps.HeapCompositionPrefab.Path);
    auto animalLoad = LoadTemplateAsync(*this, *_ctx.Assets, animalRef != nullptr ? animalRef->Path : std::string());
    std::shared_ptr<const Engine::ObjectTemplate> heap = co_await heapLoad;
    std::shared_ptr<const Engine::ObjectTemplate> composition = co_await compositionLoad;
    std::shared_ptr<const Engine::ObjectTemplate> animalModel = co_await animalLoad;
    if (!heap) co_return;
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*heap, _ctx.ParentTransform);
    object.SetLocalPosition(_ctx.HeapConfigData->LocalPosition);
    object.SetLocalRotation(_ctx.HeapConfigData->LocalRotation);
    auto* view = object.GetComponent<HeapView>();
    if (view == nullptr) view = &object.AddComponent<HeapView>(HeapView::Settings{});
    _view = object.HandleOf(*view);
    view->SetAnimalModel(std::move(animalModel));
    view->SetCtx({_links.ApplySwamp, _ctx.OnResourceSwamped, _links.StartSwamp, _links.SwampIsAccumulating,
                  _ctx.PlayerTransform, _links.Spawn, _ctx.Content->Settings.SwampSettings, ResourceType::Block,
                  _ctx.HeapConfigData->AnimalType, std::move(composition), _ctx.Content, _ctx.Instantiator,
                  _ctx.Tweens});
}

std::unique_ptr<ISavableData> HeapEntity::GetDataToSave() {
    auto data = std::make_unique<HeapSaveData>();
    data->InstanceID = _ctx.HeapConfigData->InstanceID;
    data->Gathered = false;
    return data;
}

void HeapEntity::OnDispose() {
    if (HeapView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren
