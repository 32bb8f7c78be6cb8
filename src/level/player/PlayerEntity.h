#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/haptics/IHaptics.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/GameSaveData.h"
#include "content/IAsyncInitializer.h"
#include "content/IPickableResource.h"
#include "content/ISavableDataProvider.h"
#include "content/ISwampTarget.h"
#include "content/LevelState.h"
#include "content/ReceivedResourcesInfo.h"
#include "content/ResourceRequestInfo.h"
#include "level/player/PlayerResourcesPM.h"
#include "level/player/PlayerView.h"
#include "level/player/ResourceFlights.h"
#include "framework/ObjectPools.h"
#include "level/trail/TrailEntity.h"
#include "level/player/ReceivedAmountPopups.h"

namespace Tidewren {

struct ContentProvider;
struct PlayerData;

// The player: creates the character from its template and every
// presentation model of the player, and owns the player's private events.
// Until its start-up has run the level's player transform is empty; without
// a template it stays empty and the models run without a view.
class PlayerEntity final : public Tools::BaseDisposable, public IAsyncInitializer, public ISavableDataProvider {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<glm::vec2>* JoystickInput;
        Tools::IReadOnlyReactiveEvent<ResourceType>* OnResourceSwamped;
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* OnResourceTraded;
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* OnResourceRewarded;
        Engine::IReadOnlyReactiveProperty<Tidewren::LevelState>* LevelState;
        Engine::ReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourcesAmount;
        Tidewren::PlayerConfigData PlayerConfigData;
        const Tidewren::PlayerData* PlayerData;
        const ContentProvider* Content;
        std::shared_ptr<const Tidewren::GameSaveData> GameSaveData;
        // The game's pools for pop-ups and tokens, kept from level to level;
        // null: the player's own.
        Tools::ObjectPools* Pools;
        // Without Tweens: no pop-ups or flights; without Haptics: no pulses;
        // without Random the animals walk at their templates' own pace.
        const Tools::EngineServices* Services;
    };

    // Seconds between two searches of the swamper.
    static constexpr double SwampSearchInterval = 0.1;

    explicit PlayerEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;
    // Where the view stands now (zeros without a view).
    std::unique_ptr<ISavableData> GetDataToSave() override;

    PlayerView* View() const { return _view.Get(); }
    PlayerResourcesPM* Resources() const { return _resourcesPM; }
    // Null until the end of the start-up.
    TrailEntity* Trail() const { return _trail; }
    // The credit pop-ups and hand-over tokens; null until their templates
    // have loaded, and without tweens.
    const ReceivedAmountPopups* Popups() const { return _popups.get(); }
    const ResourceFlights* Flights() const { return _flights.get(); }
    Tools::ReactiveEvent<ISwampTarget*>& OnSwampTargetDetected() { return *_onSwampTargetDetected; }
    const Engine::IReadOnlyReactiveProperty<glm::vec2>& MovementInput() const { return *_movementInput; }
    Tools::ReactiveEvent<ReceivedResourcesInfo>& OnResourcesReceived() { return *_onResourcesReceived; }
    Tools::ReactiveEvent<ResourceType>& OnResourceTransferComplete() { return *_onResourceTransferComplete; }
    Tools::ReactiveEvent<ResourceRequestInfo>& OnResourceRequest() { return *_onResourceRequest; }
    Tools::ReactiveEvent<IPickableResource*>& OnPickableResourceTrigger() { return *_onPickableResourceTrigger; }
    Engine::ReactiveProperty<bool>& SwampingInProgress() { return *_swampingInProgress; }
    Tools::ReactiveTrigger& OnAnimalSwamped() { return *_onAnimalSwamped; }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    Engine::Task<void> LoadPopupsAndTokensAsync();
    void CreateResourcesPM();
    void CreateMoverPM();
    void CreateSwamperPM();
    void CreateVibrationPM();
    Engine::Task<void> CreateTrailAsync();

    Ctx _ctx;
    Tools::PlacedView<PlayerView> _view;
    Engine::ReactiveProperty<glm::vec2>* _movementInput;
    Tools::ReactiveEvent<ISwampTarget*>* _onSwampTargetDetected;
    Engine::ReactiveProperty<bool>* _swampingInProgress;
    Tools::ReactiveEvent<ResourceRequestInfo>* _onResourceRequest;
    Tools::ReactiveEvent<IPickableResource*>* _onPickableResourceTrigger;
    Tools::ReactiveTrigger* _onAnimalSwamped;
    Tools::ReactiveEvent<ResourceType>* _onResourceTransferComplete;
    Tools::ReactiveEvent<ReceivedResourcesInfo>* _onResourcesReceived;
    std::unique_ptr<ReceivedAmountPopups> _popups;
    std::unique_ptr<ResourceFlights> _flights;
    PlayerResourcesPM* _resourcesPM = nullptr;
    TrailEntity* _trail = nullptr;
};

}  // namespace Tidewren
