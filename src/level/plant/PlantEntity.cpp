/*
 * Builds one plant of a zone from its record. The food type picks the plant template, the
 * composition and the swamp settings; the view is placed under the parent and bound to the swamp
 * links, and the models that work those links are created after it.
 */
#include "level/plant/PlantEntity.h"

#include <string>

#include "engine/scene/SceneObject.h"
#include "content/ContentProvider.h"
#include "content/ContentRecordRefused.h"
#include "content/ResourceTypeNames.h"
#include "level/plant/PlantView.h"
#include "level/swamp/TemplateLoading.h"

namespace Tidewren {

PlantEntity::PlantEntity(Ctx ctx) : _ctx(std::move(ctx)), _links(*this) {}

// A type that no plant bears is refused by a throw, so the reference returned is always to an
// existing entry.
const AssetRef& PlantEntity::PlantRefByResourceType(const PlantsContent& plants, ResourceType resourceType) {
    if (const AssetRef* plant = plants.PlantByFoodType(resourceType)) return *plant;
    throw ContentRecordRefused("a plant bears food, not \"" + std::string(ResourceTypeName(resourceType)) + "\"");
}

Engine::Task<void> PlantEntity::InitializeAsync() {
    // The view is bound to the links before the models exist, because the models spawn at once and
    // a view bound later could miss that. When no view could be made the models are still created.
    co_await CreateViewAsync();
    // The fruit grows at once.
    _links.CreatePMs(*this, _ctx.PlantConfigData->RespawnTimer, FoodSwampSettings(), *_ctx.Services);
}

// Both the view and the models take their settings from here, so the two cannot differ for one
// plant.
const SwampSettings& PlantEntity::FoodSwampSettings() const {
    return _ctx.Content->Settings.SharingFoodSwampSettingsByFoodType(_ctx.PlantConfigData->FoodType);
}

// The plant and its food's composition load side by side; the plant keeps
// its template's rotation.
Engine::Task<void> PlantEntity::CreateViewAsync() {
    Engine::IAssetLoader& assets = *_ctx.Services->Assets;
    const ResourceType food = _ctx.PlantConfigData->FoodType;
    // Throws before either load is started or anything is placed; the exception passes through
    // InitializeAsync, so no models are created either.
    const AssetRef& plantRef = PlantRefByResourceType(_ctx.Content->Plants, food);
    const AssetRef* compositionRef = _ctx.Content->Food.FoodCompositionByResourceType(food);
    const Tools::Placement placement{.Parent = Tools::Under(_ctx.ParentTransform),
                                     .LocalPosition = _ctx.PlantConfigData->LocalPosition};
    auto plantLoad = LoadTemplateAsync(*this, assets, plantRef.Path);
    auto compositionLoad = LoadTemplateAsync(*this, assets, compositionRef != nullptr ? compositionRef->Path : "");
    std::shared_ptr<const Engine::ObjectTemplate> plant = co_await plantLoad;
    std::shared_ptr<const Engine::ObjectTemplate> composition = co_await compositionLoad;
    // Only the plant's own template is required. A composition that did not load is handed to the
    // view as null, and the plant is still placed.
    if (!plant) co_return;
    SwampableView* view = _view.Place(*_ctx.Services->Instantiator, *plant, placement);
    if (view == nullptr) co_return;
    // With None as the final type, the food is all this plant gives; a heap names its animal there
    // instead.
    view->SetCtx({.ApplySwamp = _links.ApplySwamp,
                  .OnResourceSwamped = _ctx.OnResourceSwamped,
                  .StartSwamp = _links.StartSwamp,
                  .SwampIsAccumulating = _links.SwampIsAccumulating,
                  .PlayerTransform = _ctx.PlayerTransform,
                  .Spawn = _links.Spawn,
                  .SwampSettings = FoodSwampSettings(),
                  .ResourceType = food,
                  .FinalResourceType = ResourceType::None,
                  .ResourceCompositionPrefab = std::move(composition),
                  .Content = _ctx.Content,
                  .Services = _ctx.Services});
}

void PlantEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren
