#pragma once

#include <cstdint>
#include <memory>

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/core/ILog.h"
#include "engine/haptics/IHaptics.h"
#include "engine/loop/Scheduler.h"
#include "engine/random/Random.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "framework/EntityStateMachine.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/FarmConfigData.h"
#include "content/GameSaveData.h"
#include "content/IAsyncInitializer.h"
#include "content/ICrystalSpawner.h"
#include "content/IPlayer.h"
#include "content/ReceivedResourcesInfo.h"
#include "level/farm/FarmView.h"

namespace Tidewren {

struct ContentProvider;

// One farm of a zone: its object "Farm_<id>" under the zone's open view at
// the record's position, and its state: a foundation paid in blocks, a built
// farm waiting for its first animals, a stocked farm fed food that makes
// crystals. It never goes back. The start state comes from the save alone
// (animals above 0: stocked and built; else built: built; else foundation);
// every save collection writes the farm's entry, in every state. A farm
// whose template does not load logs it and has no view: it keeps its state
// and its save, and is never asked anything.
class FarmEntity final : public Tools::EntityStateMachine, public IAsyncInitializer {
public:
    struct Ctx {
        const Tidewren::FarmConfigData* FarmConfigData;
        const ContentProvider* Content;
        // Null: no save, the farm starts as a foundation.
        std::shared_ptr<const Tidewren::GameSaveData> GameSaveData;
        // Null: the farm stands at the top of the scene.
        Engine::SceneObject* ParentTransform;
        Tools::IReadOnlyReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>>* CollectSaveData;
        // Null: no crystal is spawned.
        ICrystalSpawner* Crystals;
        // Without Tweens animals appear without their scale sequence;
        // without Random crystals land level with the farm on its right.
        const Tools::EngineServices* Services;
    };

    explicit FarmEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;

    bool IsBuilt() const { return _built->Value(); }
    bool HasAnimals() const { return _builtWithAnimals->Value(); }
    std::int32_t AnimalsAmount() const { return _animalsAmount->Value(); }
    std::int32_t BlocksToBuildLeft() const { return _blocksToBuildLeft->Value(); }
    FarmView* View() const { return _view.Get(); }
    const Tidewren::FarmConfigData& Config() const { return *_ctx.FarmConfigData; }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    void BindHandOverSpot(const FarmView& view);
    void ParseSaveData(const Tidewren::GameSaveData& gameSaveData);
    void SetInitialState();
    void SetFoundationState();
    void SetBuiltState();
    void SetBuiltWithAnimalsState();
    void CollectSaveData(const std::shared_ptr<Tidewren::GameSaveData>& gameSaveData);

    Ctx _ctx;
    Engine::ReactiveProperty<std::int32_t>* _animalsAmount;
    Engine::ReactiveProperty<std::int32_t>* _blocksToBuildLeft;
    Engine::ReactiveProperty<bool>* _built;
    Engine::ReactiveProperty<bool>* _builtWithAnimals;
    Tools::ReactiveEvent<IPlayer*>* _onPlayerTrigger;
    Tools::ReactiveEvent<IPlayer*>* _onPlayerTriggerInResourceReceivingZone;
    Tools::ReactiveEvent<ReceivedResourcesInfo>* _receiveResource;
    Tools::ReactiveTrigger* _setBuiltState;
    Tools::ReactiveTrigger* _setBuiltWithAnimalsState;
    Tools::ReactiveEvent<std::int32_t>* _generateCrystals;
    Tools::PlacedView<FarmView> _view;
};

}  // namespace Tidewren
