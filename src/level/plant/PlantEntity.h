#pragma once

#include <memory>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "framework/ReactiveEvent.h"
#include "content/AssetRef.h"
#include "content/IAsyncInitializer.h"
#include "content/PlantConfigData.h"
#include "content/ResourceType.h"
#include "level/plant/PlantView.h"
#include "level/swamp/SwampTargetLinks.h"
#include "level/swamp/SwampableView.h"

namespace Tidewren {

struct ContentProvider;
struct PlantsContent;
struct SwampSettings;

// One plant of a zone: the plant template of its food at the record's
// position (the template keeps its own rotation) under the zone's open
// view, its fruit, swamped with the food's own settings, and its regrowth.
// Plants are not saved: every plant is grown when its level loads.
class PlantEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        Tools::ReactiveEvent<ResourceType>* OnResourceSwamped;
        const ContentProvider* Content;
        const Tidewren::PlantConfigData* PlantConfigData;
        Engine::SceneObject* ParentTransform;
        const Tools::EngineServices* Services;
    };

    explicit PlantEntity(Ctx ctx);

    // Throws ContentRecordRefused, before anything is made, for a food type that
    // is not one of the four foods.
    Engine::Task<void> InitializeAsync() override;

    // The plant template of a food; ContentRecordRefused for any other type.
    static const AssetRef& PlantRefByResourceType(const PlantsContent& plants, ResourceType resourceType);

    SwampableView* View() const { return _view.Get(); }
    bool CanBeSwamped() const { return _links.CanBeSwamped->Value(); }
    const Tidewren::PlantConfigData& Config() const { return *_ctx.PlantConfigData; }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    const SwampSettings& FoodSwampSettings() const;

    Ctx _ctx;
    SwampTargetLinks _links;
    Tools::PlacedView<SwampableView, PlantView> _view;
};

}  // namespace Tidewren
