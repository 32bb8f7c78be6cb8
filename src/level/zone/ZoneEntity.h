#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/core/ILog.h"
#include "engine/haptics/IHaptics.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "framework/EntityStateMachine.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/GameSaveData.h"
#include "content/IAsyncInitializer.h"
#include "content/IInitializable.h"
#include "content/IPlayer.h"
#include "content/IRewardedTrigger.h"
#include "content/ISavableDataProvider.h"
#include "content/ReceivedResourcesInfo.h"
#include "engine/random/Random.h"
#include "content/ICrystalSpawner.h"
#include "level/farm/FarmEntity.h"
#include "level/heap/HeapEntity.h"
#include "level/plant/PlantEntity.h"
#include "level/rewarded/ChestEntity.h"
#include "level/rewarded/FoodCartEntity.h"
#include "level/rewarded/ZooCageEntity.h"
#include "level/trader/TraderEntity.h"
#include "level/zone/ZoneLockedStateEntity.h"
#include "level/zone/ZonePM.h"
#include "level/zone/ZoneUnlockedStateEntity.h"
#include "level/zone/ZoneView.h"

namespace Engine {
class UiRoot;
}

namespace Tidewren {

struct ContentProvider;

// One zone of a level: its object "Zone_<id>" at its position, its lock state
// (closed until paid, or open from its record or the save), its contents
// under the open view, and its line in the saved list of open zones. A zone
// that starts open announces itself at construction and again at the level's
// Initialize; one opened in play springs its contents up with a burst of
// pieces (ZoneOpeningView). A zone whose template does not load logs it,
// keeps its lock state and save, and has no contents; the saved records of
// its farms, as loaded, go on into every save, so their progress is not lost.
//
// Contents (heaps, farms, plants, traders, chests, food carts, zoo cages, in
// that order whatever the order of the records) are built after the view,
// one after another under its open view, for closed and open zones alike. A
// content record the game cannot use (a heap whose animal is no animal, a
// plant bearing no food) is logged and left out; the zone goes on.
class ZoneEntity final : public Tools::EntityStateMachine,
                         public IAsyncInitializer,
                         public ISavableDataProvider,
                         public IInitializable {
public:
    struct Ctx {
        Tools::ReactiveEvent<const Tidewren::ZoneConfigData*>* OnZoneUnlocked;
        Tools::ReactiveEvent<ResourceType>* OnResourceSwamped;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* OnResourceTraded;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* OnResourceRewarded;
        Engine::ReactiveCollection<ISavableDataProvider*>* HeapsSaveDataProviders;
        Tools::ReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>* CallRewardedPopup;
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        Tools::IReadOnlyReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>>* CollectSaveData;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveEvent<IRewardedTrigger*>* OnRewardedAdWatched;
        Tools::IReadOnlyReactiveEvent<const RewardedItemConfigData*>* OnRewardRefused;
        Tools::ReactiveEvent<IRewardedTrigger*>* CallRewardedAd;
        const Tidewren::LevelConfigData* LevelConfigData;
        const Tidewren::ZoneConfigData* ZoneConfigData;
        const ContentProvider* Content;
        std::shared_ptr<const Tidewren::GameSaveData> GameSaveData;
        // Where the farms' crystals come from; null: farms spawn none.
        ICrystalSpawner* Crystals;
        const Tools::EngineServices* Services;
    };

    explicit ZoneEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;
    void Initialize() override;
    std::unique_ptr<ISavableData> GetDataToSave() override;

    bool IsLocked() const { return _locked->Value(); }
    // Closed, with its coin receiver shown: the player can pay it now.
    bool IsPayable() const { return _locked->Value() && _coinsReceiverVisibility->Value(); }
    std::int32_t CoinsToUnlock() const { return _coinsToUnlock->Value(); }
    ZoneView* View() const { return _view.Get(); }
    const Tidewren::ZoneConfigData& Config() const { return *_ctx.ZoneConfigData; }
    const std::vector<HeapEntity*>& Heaps() const { return _heaps; }
    const std::vector<FarmEntity*>& Farms() const { return _farms; }
    const std::vector<PlantEntity*>& Plants() const { return _plants; }
    const std::vector<TraderEntity*>& Traders() const { return _traders; }
    const std::vector<ChestEntity*>& Chests() const { return _chests; }
    const std::vector<RewardedOfferItemEntity*>& OfferItems() const { return _offerItems; }

protected:
    void OnDispose() override;

private:
    void CreatePM();
    void SetInitialState();
    bool UnlockedInSave() const;
    ZoneUnlockedStateEntity* CreateUnlockedStateEntity();
    ZoneLockedStateEntity* CreateLockedStateEntity();
    Engine::Task<void> CreateViewAsync();
    void BindPadSpot(const ZoneView& view);
    void KeepUnbuiltFarmsSaved();
    Engine::Task<void> CreateHeaps();
    Engine::Task<void> CreateHeapAsync(const HeapConfigData& heapConfigData);
    Engine::Task<void> CreateFarmAsync(const FarmConfigData& farmConfigData);
    Engine::Task<void> CreatePlantAsync(const PlantConfigData& plantConfigData);
    Engine::Task<void> CreateTraderAsync(const TraderConfigData& traderConfigData);
    Engine::Task<void> CreateRewardedItemsAsync();
    Engine::Task<void> CreateChestAsync(const RewardedItemConfigData& record);
    Engine::Task<void> CreateFoodCartAsync(const RewardedItemConfigData& record);
    Engine::Task<void> CreateZooCageAsync(const RewardedItemConfigData& record);
    RewardedOfferItemEntity::Ctx OfferItemCtx(const RewardedItemConfigData& record) const;
    // Runs one content entity's start-up; false (logged) when it refused its
    // record.
    Engine::Task<bool> InitializeContentAsync(IAsyncInitializer& content, const char* kind, std::uint64_t id);

    std::unique_ptr<std::vector<IInitializable*>> _initializables = std::make_unique<std::vector<IInitializable*>>();
    Ctx _ctx;
    Tools::ReactiveEvent<IPlayer*>* _onPlayerTrigger;
    Engine::ReactiveProperty<bool>* _locked;
    Engine::ReactiveProperty<bool>* _coinsReceiverVisibility;
    Engine::ReactiveProperty<std::int32_t>* _coinsToUnlock;
    Tools::ReactiveTrigger* _onThisZoneUnlocked;
    Tools::ReactiveEvent<ReceivedResourcesInfo>* _receiveResource;
    Tools::ReactiveTrigger* _playStartAnim;
    Tools::PlacedView<ZoneView> _view;
    std::vector<HeapEntity*> _heaps;
    std::vector<FarmEntity*> _farms;
    std::vector<PlantEntity*> _plants;
    std::vector<TraderEntity*> _traders;
    std::vector<ChestEntity*> _chests;
    // Food carts and zoo cages, in the order they were made.
    std::vector<RewardedOfferItemEntity*> _offerItems;
    ZoneLockedStateEntity* _zoneLockedState = nullptr;
};

}  // namespace Tidewren
