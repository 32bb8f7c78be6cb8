#include "game/LevelEntity.h"

#include "engine/async/Delay.h"
#include "level/environment/EnvironmentEntity.h"
#include "ui/LoadingScreenEntity.h"

namespace Tidewren {

LevelEntity::LevelEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      _onLevelLoaded(AddForDisposal<Tools::ReactiveTrigger>()),
      _joystickInput(AddForDisposal<Engine::ReactiveProperty<glm::vec2>>(glm::vec2(0.0f))),
      _playerTransform(AddForDisposal<Engine::ReactiveProperty<Engine::ObjectHandle>>()),
      _levelState(AddForDisposal<Engine::ReactiveProperty<LevelState>>(LevelState::LevelInProcess)),
      _onZoneUnlocked(AddForDisposal<Tools::ReactiveEvent<const ZoneConfigData*>>()),
      _onPlayerApproachedShip(AddForDisposal<Tools::ReactiveTrigger>()),
      _heapsSaveDataProviders(AddForDisposal<Engine::ReactiveCollection<ISavableDataProvider*>>()),
      _onResourceSwamped(AddForDisposal<Tools::ReactiveEvent<ResourceType>>()),
      _onResourceTraded(AddForDisposal<Tools::ReactiveEvent<ReceivedResourcesInfo>>()),
      _onResourceRewarded(AddForDisposal<Tools::ReactiveEvent<ReceivedResourcesInfo>>()),
      _onNextLevelButtonClicked(AddForDisposal<Tools::ReactiveTrigger>()),
      _callRewardedAd(AddForDisposal<Tools::ReactiveEvent<IRewardedTrigger*>>()),
      _callRewardedPopup(AddForDisposal<Tools::ReactiveEvent<IRewardedTrigger*, const RewardedItemConfigData*>>()),
      _onRewardedAdOpen(AddForDisposal<Tools::ReactiveTrigger>()),
      _onRewardedAdWatched(AddForDisposal<Tools::ReactiveEvent<IRewardedTrigger*>>()),
      _onRewardedHidden(AddForDisposal<Tools::ReactiveTrigger>()),
      _onRewardRefused(AddForDisposal<Tools::ReactiveEvent<const RewardedItemConfigData*>>()),
      _onShowChestPopup(AddForDisposal<Tools::ReactiveTrigger>()),
      _onHideChestPopup(AddForDisposal<Tools::ReactiveTrigger>()) {
    CreateLevelPM();
    RunAsync(BuildLevelAsync(), *_ctx.Log);
}

void LevelEntity::CreateLevelPM() {
    _levelPM = AddForDisposal<LevelPM>(LevelPM::Ctx{_onShowChestPopup, _onHideChestPopup, _onNextLevelButtonClicked,
                                                    _onPlayerApproachedShip, _ctx.OnLevelCompleted, _ctx.LevelCount,
                                                    _levelState, _ctx.Scheduler});
}

// One part at a time, each awaited before the next: loading screen, camera,
// environment, HUD, input reader, the crystals' template (farms spawn
// crystals from the start), the zones in list order, player, ship,
// level-complete screen, chest popup, ads; then the synchronous pass and the
// level-loaded signal. Parts are added here as the game gains them; an error
// in a step ends the build there and is logged.
Engine::Task<void> LevelEntity::BuildLevelAsync() {
    // The build begins on the next frame, so that whoever created the level
    // has subscribed to it before any part of it reports.
    co_await Engine::NextFrame(*_ctx.Scheduler);
    LoadingScreenEntity* loadingScreen = nullptr;
    try {
        loadingScreen = AddForDisposal<LoadingScreenEntity>(LoadingScreenEntity::Ctx{
            _onNextLevelButtonClicked, _onLevelLoaded, _onNextLevelButtonClicked, _ctx.Content, _ctx.UiRoot,
            _ctx.Assets, _ctx.Instantiator});
        co_await loadingScreen->InitializeAsync();
        _camera = CreateCamera();
        co_await _camera->InitializeAsync();
        auto* environment = AddForDisposal<EnvironmentEntity>(
            EnvironmentEntity::Ctx{&_ctx.LevelConfigData, _ctx.Assets, _ctx.Instantiator});
        co_await environment->InitializeAsync();
        _hud = CreateLevelHud();
        co_await _hud->InitializeAsync();
        _inputReader = CreateInputReader();
        co_await _inputReader->InitializeAsync();
        _crystals = AddForDisposal<CrystalSpawner>(CrystalSpawner::Ctx{
            _ctx.Content, _ctx.Assets, _ctx.Instantiator, _ctx.Tweens, _ctx.Scheduler, _ctx.Haptics, _ctx.Log});
        co_await _crystals->InitializeAsync();
        for (const ZoneConfigData& zone : _ctx.LevelConfigData.zones) {
            ZoneEntity* created = CreateZone(zone);
            co_await created->InitializeAsync();
        }
        _player = CreatePlayer();
        co_await _player->InitializeAsync();
        _ship = CreateShip();
        co_await _ship->InitializeAsync();
        _levelCompleteScreen = CreateLevelCompleteScreen();
        co_await _levelCompleteScreen->InitializeAsync();
        Initialize();
        _built = true;
        _onLevelLoaded->Invoke();
    } catch (const std::exception& error) {
        _ctx.Log->Error(std::string("the level could not be built: ") + error.what());
        // The way forward: the loading screen says so and offers the next level.
        if (loadingScreen != nullptr && loadingScreen->View() != nullptr) loadingScreen->View()->ShowFailure();
    }
}

CameraEntity* LevelEntity::CreateCamera() {
    return AddForDisposal<CameraEntity>(
        CameraEntity::Ctx{_playerTransform, _ctx.Content, _ctx.Assets, _ctx.Instantiator});
}

LevelHudEntity* LevelEntity::CreateLevelHud() {
    return AddForDisposal<LevelHudEntity>(LevelHudEntity::Ctx{
        _ctx.ResourcesAmount, _onLevelLoaded, _onPlayerApproachedShip, _ctx.Content, _ctx.UiRoot, _ctx.LevelIndex,
        _ctx.Assets, _ctx.Instantiator, _ctx.Tweens});
}

InputReaderEntity* LevelEntity::CreateInputReader() {
    return AddForDisposal<InputReaderEntity>(
        InputReaderEntity::Ctx{_joystickInput, _ctx.Content, _ctx.UiRoot, _ctx.Assets, _ctx.Instantiator});
}

ZoneEntity* LevelEntity::CreateZone(const ZoneConfigData& zone) {
    auto* created = AddForDisposal<ZoneEntity>(ZoneEntity::Ctx{
        _onZoneUnlocked, _onResourceSwamped, _onResourceTraded, _onResourceRewarded, _heapsSaveDataProviders,
        _callRewardedPopup, _playerTransform, _ctx.CollectSaveData, _onLevelLoaded, _onRewardedAdWatched,
        _onRewardRefused, _callRewardedAd, &_ctx.LevelConfigData, &zone, _ctx.Content, _ctx.GameSaveData, _ctx.UiRoot,
        _ctx.Log, _ctx.Assets, _ctx.Instantiator, _ctx.Haptics, _ctx.Tweens, _ctx.Scheduler, _ctx.Random, _crystals});
    _zones.push_back(created);
    _initializables->push_back(created);
    return created;
}

ShipEntity* LevelEntity::CreateShip() {
    return AddForDisposal<ShipEntity>(ShipEntity::Ctx{_ctx.Content, &_ctx.LevelConfigData.ShipConfigData,
                                                      _onPlayerApproachedShip, _onZoneUnlocked, _ctx.Assets,
                                                      _ctx.Instantiator});
}

LevelCompleteScreenEntity* LevelEntity::CreateLevelCompleteScreen() {
    return AddForDisposal<LevelCompleteScreenEntity>(LevelCompleteScreenEntity::Ctx{
        _onNextLevelButtonClicked, _onPlayerApproachedShip, &_ctx.LevelConfigData, _ctx.Content, _ctx.UiRoot,
        _ctx.LevelIndex, _ctx.Assets, _ctx.Instantiator});
}

PlayerEntity* LevelEntity::CreatePlayer() {
    return AddForDisposal<PlayerEntity>(PlayerEntity::Ctx{
        _joystickInput, _onResourceSwamped, _onResourceTraded, _onResourceRewarded, _levelState, _playerTransform,
        _ctx.ResourcesAmount, _ctx.PlayerData.Player, &_ctx.PlayerData, _ctx.Content, _ctx.GameSaveData,
        _ctx.Scheduler, _ctx.Log, _ctx.Assets, _ctx.Instantiator, _ctx.Tweens, _ctx.Haptics, _ctx.Random});
}

void LevelEntity::Initialize() {
    if (!_initializables) return;
    for (IInitializable* part : *_initializables) part->Initialize();
    _initializables.reset();
}

}  // namespace Tidewren
