#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/EngineServices.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/haptics/IHaptics.h"
#include "engine/tween/TweenRunner.h"
#include "engine/core/ILog.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "game/LevelPM.h"
#include "content/LevelConfigData.h"
#include "content/PlayerData.h"
#include "content/GameSaveData.h"
#include "content/IInitializable.h"
#include "content/IRewardedTrigger.h"
#include "content/ISavableDataProvider.h"
#include "content/LevelState.h"
#include "content/ReceivedResourcesInfo.h"
#include "level/camera/CameraEntity.h"
#include "level/input/InputReaderEntity.h"
#include "level/player/PlayerEntity.h"
#include "level/ship/ShipEntity.h"
#include "level/crystal/CrystalSpawner.h"
#include "ads/AdsEntity.h"
#include "level/rewarded/ChestPopupEntity.h"
#include "level/zone/ZoneEntity.h"
#include "save/SettingsStore.h"
#include "ui/LevelCompleteScreenEntity.h"
#include "ui/LevelHudEntity.h"

namespace Engine {
class UiRoot;
}

namespace Tidewren {

struct ContentProvider;
class GoalPointerEntity;
class SettingsPanelEntity;
class CanopyFadePM;
class LoadingScreenEntity;

// One loaded level: its event bus, its presentation model, and the build of
// its parts one after another (see BuildLevelAsync). Disposed, in the order
// of registration, when the next level replaces it.
class LevelEntity final : public Tools::BaseDisposable, public IInitializable {
public:
    struct Ctx {
        const ContentProvider* Content;
        Tidewren::PlayerData PlayerData;          // this level's own copy
        Tidewren::LevelConfigData LevelConfigData;  // this level's own copy
        Tools::ReactiveTrigger* OnLevelCompleted;
        Engine::ReactiveProperty<std::int32_t>* LevelCount;
        Tools::IReadOnlyReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>>* CollectSaveData;
        Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourcesAmount;
        // The record loaded at start, on the first level only.
        std::shared_ptr<const Tidewren::GameSaveData> GameSaveData;
        std::int32_t LevelIndex;
        // The game's crystals, carried from level to level; null: the
        // level's own.
        CrystalStock* Crystals;
        // The game's pools of pop-ups and tokens; null: the level's own.
        Tools::ObjectPools* Pools;
        // The install's settings, which the level's guidance reads and counts
        // the player's steps into.
        SettingsStore* Settings;
        const Tools::EngineServices* Services;
    };

    explicit LevelEntity(Ctx ctx);

    void Initialize() override;

    const Ctx& GetCtx() const { return _ctx; }
    Tools::IReadOnlyReactiveTrigger& OnLevelLoaded() { return *_onLevelLoaded; }
    Engine::ReactiveProperty<LevelState>& LevelStateProperty() { return *_levelState; }
    LevelState LevelStateValue() const { return _levelState->Value(); }
    Tools::ReactiveTrigger& OnNextLevelButtonClicked() { return *_onNextLevelButtonClicked; }
    Tools::ReactiveTrigger& OnPlayerApproachedShip() { return *_onPlayerApproachedShip; }
    Tools::ReactiveTrigger& OnShowChestPopup() { return *_onShowChestPopup; }
    Tools::ReactiveTrigger& OnHideChestPopup() { return *_onHideChestPopup; }
    const Engine::ReactiveProperty<Engine::ObjectHandle>& PlayerTransform() const { return *_playerTransform; }
    Engine::ReactiveProperty<glm::vec2>& JoystickInput() { return *_joystickInput; }
    // The parts built so far (null before their step).
    CameraEntity* Camera() const { return _camera; }
    InputReaderEntity* InputReader() const { return _inputReader; }
    PlayerEntity* Player() const { return _player; }
    ShipEntity* Ship() const { return _ship; }
    LevelHudEntity* Hud() const { return _hud; }
    LevelCompleteScreenEntity* LevelCompleteScreen() const { return _levelCompleteScreen; }
    ChestPopupEntity* ChestPopup() const { return _chestPopup; }
    // Made as the build ends.
    const GoalPointerEntity* GoalPointer() const { return _goalPointer; }
    const SettingsPanelEntity* SettingsPanel() const { return _settingsPanel; }
    // The level is paused while the panel is open.
    bool IsSettingsPanelOpen() const { return _settingsPanelOpen->Value(); }
    // Null without an ad SDK.
    const AdsEntity* Ads() const { return _ads; }
    // The level's rewarded-video bus, for the ads that come with it and for
    // tests that stand in for them.
    Tools::ReactiveEvent<IRewardedTrigger*>& CallRewardedAd() { return *_callRewardedAd; }
    Tools::ReactiveEvent<IRewardedTrigger*>& OnRewardedAdWatched() { return *_onRewardedAdWatched; }
    Tools::ReactiveTrigger& OnRewardedHidden() { return *_onRewardedHidden; }
    const std::vector<ZoneEntity*>& Zones() const { return _zones; }
    const CrystalSpawner* Crystals() const { return _crystals; }
    const CanopyFadePM* CanopyFade() const { return _canopyFadePM; }
    bool IsBuilt() const { return _built; }
    // Whether the level's loading screen is up: from the moment its template
    // shows until the level is loaded, and again once "Next" is clicked or
    // the build failed.
    bool ShowsLoadingScreen() const;

private:
    Engine::Task<void> BuildLevelAsync();
    void CreateLevelPM();
    void CreateAnalyticsPM();
    void CreateCanopyFadePM();
    CameraEntity* CreateCamera();
    LevelHudEntity* CreateLevelHud();
    InputReaderEntity* CreateInputReader();
    ZoneEntity* CreateZone(const ZoneConfigData& zone);
    PlayerEntity* CreatePlayer();
    void CreateSoundsPM();
    ShipEntity* CreateShip();
    LevelCompleteScreenEntity* CreateLevelCompleteScreen();
    ChestPopupEntity* CreateChestPopup();
    AdsEntity* CreateAds();
    GoalPointerEntity* CreateGoalPointer();
    SettingsPanelEntity* CreateSettingsPanel();

    std::unique_ptr<std::vector<IInitializable*>> _initializables = std::make_unique<std::vector<IInitializable*>>();
    Ctx _ctx;

    // The level's bus, in the order it is created and disposed.
    Tools::ReactiveTrigger* _onLevelLoaded;
    Engine::ReactiveProperty<glm::vec2>* _joystickInput;
    Engine::ReactiveProperty<Engine::ObjectHandle>* _playerTransform;
    Engine::ReactiveProperty<LevelState>* _levelState;
    Tools::ReactiveEvent<const ZoneConfigData*>* _onZoneUnlocked;
    Tools::ReactiveTrigger* _onPlayerApproachedShip;
    Tools::ReactiveTrigger* _showShip;
    Engine::ReactiveCollection<ISavableDataProvider*>* _heapsSaveDataProviders;
    Tools::ReactiveEvent<ResourceType>* _onResourceSwamped;
    Tools::ReactiveEvent<ReceivedResourcesInfo>* _onResourceTraded;
    Tools::ReactiveEvent<ReceivedResourcesInfo>* _onResourceRewarded;
    Tools::ReactiveTrigger* _onNextLevelButtonClicked;
    Tools::ReactiveEvent<IRewardedTrigger*>* _callRewardedAd;
    Tools::ReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>* _callRewardedPopup;
    Tools::ReactiveTrigger* _onRewardedAdOpen;
    Tools::ReactiveEvent<IRewardedTrigger*>* _onRewardedAdWatched;
    Tools::ReactiveTrigger* _onRewardedHidden;
    Tools::ReactiveEvent<const RewardedItemConfigData*>* _onRewardRefused;
    Tools::ReactiveTrigger* _onShowChestPopup;
    Tools::ReactiveTrigger* _onHideChestPopup;
    Engine::ReactiveProperty<bool>* _settingsPanelOpen;

    LevelPM* _levelPM = nullptr;
    CanopyFadePM* _canopyFadePM = nullptr;
    CameraEntity* _camera = nullptr;
    LevelHudEntity* _hud = nullptr;
    InputReaderEntity* _inputReader = nullptr;
    CrystalSpawner* _crystals = nullptr;
    std::vector<ZoneEntity*> _zones;
    PlayerEntity* _player = nullptr;
    ShipEntity* _ship = nullptr;
    LevelCompleteScreenEntity* _levelCompleteScreen = nullptr;
    ChestPopupEntity* _chestPopup = nullptr;
    AdsEntity* _ads = nullptr;
    GoalPointerEntity* _goalPointer = nullptr;
    SettingsPanelEntity* _settingsPanel = nullptr;
    bool _built = false;
    LoadingScreenEntity* _loadingScreen = nullptr;
};

}  // namespace Tidewren
