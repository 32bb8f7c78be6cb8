#include "level/heap/HeapEntity.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "content/ContentProvider.h"
#include "content/ContentRecordRefused.h"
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
        throw ContentRecordRefused("heap " + std::to_string(_ctx.HeapConfigData->InstanceID) + ": \"" +
                                   std::string(ResourceTypeName(animal)) + "\" is not an animal");
    }
    co_await CreateViewAsync();
    // The respawn spawns the heap at once, so it stands as soon as it is
    // initialised.
    _links.CreatePMs(*this, _ctx.HeapConfigData->RespawnTime, _ctx.Content->Settings.SwampSettings, *_ctx.Services);
}

// The three templates load side by side; the heap is placed once all are in.
Engine::Task<void> HeapEntity::CreateViewAsync() {
    Engine::IAssetLoader& assets = *_ctx.Services->Assets;
    const AssetRef* animalRef = _ctx.Content->Animals.AnimalPrefabByResourceType(_ctx.HeapConfigData->AnimalType);
    const Tools::Placement placement{.Parent = Tools::Under(_ctx.ParentTransform),
                                     .LocalPosition = _ctx.HeapConfigData->LocalPosition,
                                     .LocalRotation = _ctx.HeapConfigData->LocalRotation};
    auto heapLoad = LoadTemplateAsync(*this, assets, _ctx.LevelConfigData->HeapPrefabRef.Path);
    auto compositionLoad = LoadTemplateAsync(*this, assets, _ctx.Content->Heaps.HeapCompositionPrefab.Path);
    auto animalLoad = LoadTemplateAsync(*this, assets, animalRef != nullptr ? animalRef->Path : std::string());
    std::shared_ptr<const Engine::ObjectTemplate> heap = co_await heapLoad;
    std::shared_ptr<const Engine::ObjectTemplate> composition = co_await compositionLoad;
    std::shared_ptr<const Engine::ObjectTemplate> animalModel = co_await animalLoad;
    if (!heap) co_return;
    HeapView* view = _view.Place(*_ctx.Services->Instantiator, *heap, placement);
    if (view == nullptr) co_return;
    view->SetAnimalModel(std::move(animalModel));
    view->SetCtx({.ApplySwamp = _links.ApplySwamp,
                  .OnResourceSwamped = _ctx.OnResourceSwamped,
                  .StartSwamp = _links.StartSwamp,
                  .SwampIsAccumulating = _links.SwampIsAccumulating,
                  .PlayerTransform = _ctx.PlayerTransform,
                  .Spawn = _links.Spawn,
                  .SwampSettings = _ctx.Content->Settings.SwampSettings,
                  .ResourceType = ResourceType::Block,
                  .FinalResourceType = _ctx.HeapConfigData->AnimalType,
                  .ResourceCompositionPrefab = std::move(composition),
                  .Content = _ctx.Content,
                  .Services = _ctx.Services});
}

std::unique_ptr<ISavableData> HeapEntity::GetDataToSave() {
    auto data = std::make_unique<HeapSaveData>();
    data->InstanceID = _ctx.HeapConfigData->InstanceID;
    data->Gathered = false;
    return data;
}

void HeapEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren
