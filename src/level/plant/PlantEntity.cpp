#include "level/plant/PlantEntity.h"

#include <stdexcept>
#include <string>

#include "engine/scene/SceneObject.h"
#include "content/ResourceTypeNames.h"
#include "level/plant/PlantView.h"
#include "level/swamp/TemplateLoading.h"

namespace Tidewren {

PlantEntity::PlantEntity(Ctx ctx) : _ctx(std::move(ctx)), _links(*this) {}

const AssetRef& PlantEntity::PlantRefByResourceType(const PlantsContent& plants, ResourceType resourceType) {
    if (const AssetRef* plant = plants.PlantByFoodType(resourceType)) return *plant;
    throw std::logic_error("a plant bears food, not \"" + std::string(ResourceTypeName(resourceType)) + "\"");
}

Engine::Task<void> PlantEntity::InitializeAsync() {
    co_await CreateViewAsync();
    // The fruit grows at once.
    _links.CreatePMs(*this, _ctx.PlantConfigData->RespawnTimer, FoodSwampSettings(), *_ctx.Scheduler);
}

const SwampSettings& PlantEntity::FoodSwampSettings() const {
    return _ctx.Content->Settings.SharingFoodSwampSettingsByFoodType(_ctx.PlantConfigData->FoodType);
}

Engine::Task<void> PlantEntity::CreateViewAsync() {
    const ResourceType food = _ctx.PlantConfigData->FoodType;
    const AssetRef& plantRef = PlantRefByResourceType(_ctx.Content->Plants, food);
    const AssetRef* compositionRef = _ctx.Content->Food.FoodCompositionByResourceType(food);
    auto plantLoad = LoadTemplateAsync(*this, *_ctx.Assets, plantRef.Path);
    auto compositionLoad = LoadTemplateAsync(*this, *_ctx.Assets, compositionRef != nullptr ? compositionRef->Path : "");
    std::shared_ptr<const Engine::ObjectTemplate> plant = co_await plantLoad;
    std::shared_ptr<const Engine::ObjectTemplate> composition = co_await compositionLoad;
    if (!plant) co_return;
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*plant, _ctx.ParentTransform);
    object.SetLocalPosition(_ctx.PlantConfigData->LocalPosition);
    auto* view = object.GetComponent<SwampableView>();
    if (view == nullptr) view = &object.AddComponent<PlantView>();
    _view = object.HandleOf(*view);
    view->SetCtx({_links.ApplySwamp, _ctx.OnResourceSwamped, _links.StartSwamp, _links.SwampIsAccumulating,
                  _ctx.PlayerTransform, _links.Spawn, FoodSwampSettings(), food, ResourceType::None,
                  std::move(composition), _ctx.Content, _ctx.Instantiator, _ctx.Tweens});
}

void PlantEntity::OnDispose() {
    if (SwampableView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren
