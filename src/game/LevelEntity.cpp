/*
 * Builds one level and wires its parts together. The constructor first creates the reactive
 * objects that form the level's bus, then the presentation models, and starts an asynchronous
 * build that makes the remaining parts step by step. The parts mostly meet through the bus
 * pointers placed in their Ctx: one raises or sets a value, others listen. Each Create method must
 * therefore run after whatever it reads from the members, such as the crystals for the zones or
 * the player for the sounds. The level counts as built only after the synchronous Initialize pass,
 * just before the loaded signal goes out.
 */
#include "game/LevelEntity.h"

#include "analytics/LevelAnalyticsPM.h"
#include "content/ContentProvider.h"
#include "engine/async/Delay.h"
#include "game/LevelSoundsPM.h"
#include "game/guidance/GoalPointerEntity.h"
#include "game/settings/SettingsPanelEntity.h"
#include "level/canopy/CanopyFadePM.h"
#include "level/environment/EnvironmentEntity.h"
#include "ui/LoadingScreenEntity.h"

namespace Tidewren {

// Members are initialised in the order the class declares them, so the bus is complete before the
// body hands its pointers out. The argument has been moved from by then; use _ctx, not ctx, in the
// body.
LevelEntity::LevelEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      _onLevelLoaded(AddForDisposal<Tools::ReactiveTrigger>()),
      _joystickInput(AddForDisposal<Engine::ReactiveProperty<glm::vec2>>(glm::vec2(0.0f))),
      _playerTransform(AddForDisposal<Engine::ReactiveProperty<Engine::ObjectHandle>>()),
      _levelState(AddForDisposal<Engine::ReactiveProperty<LevelState>>(LevelState::LevelInProcess)),
      _onZoneUnlocked(AddForDisposal<Tools::ReactiveEvent<const ZoneConfigData*>>()),
      _onPlayerApproachedShip(AddForDisposal<Tools::ReactiveTrigger>()),
      _showShip(AddForDisposal<Tools::ReactiveTrigger>()),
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
      _onHideChestPopup(AddForDisposal<Tools::ReactiveTrigger>()),
      _settingsPanelOpen(AddForDisposal<Engine::ReactiveProperty<bool>>(false)) {
    // These three are made before the build starts, so they already hold _onLevelLoaded when the
    // build raises it at its end.
    CreateLevelPM();
    CreateAnalyticsPM();
    CreateCanopyFadePM();
    // The build is started and not awaited. The constructor returns while the camera, player, ship
    // and the other built parts are still null, so a caller has to wait for OnLevelLoaded or check
    // IsBuilt before relying on them.
    RunAsync(BuildLevelAsync(), *_ctx.Services->Log);
}

void LevelEntity::CreateLevelPM() {
    // OnLevelCompleted and LevelCount come from Ctx and belong to the world outside this level;
    // the other reactive objects here are the level's own and are made anew for each one.
    _levelPM = AddForDisposal<LevelPM>(LevelPM::Ctx{.OnShowChestPopup = _onShowChestPopup,
                                                    .OnHideChestPopup = _onHideChestPopup,
                                                    .SettingsPanelOpen = _settingsPanelOpen,
                                                    .OnNextLevelButtonClicked = _onNextLevelButtonClicked,
                                                    .OnPlayerApproachedShip = _onPlayerApproachedShip,
                                                    .OnLevelCompleted = _ctx.OnLevelCompleted,
                                                    .LevelCount = _ctx.LevelCount,
                                                    .LevelState = _levelState,
                                                    .Services = _ctx.Services});
}

// After LevelPM, which has counted this level.
void LevelEntity::CreateAnalyticsPM() {
    // LevelIndex is a plain number fixed when the level was created, while LevelCount is a live
    // property that can change under its readers.
    AddForDisposal<LevelAnalyticsPM>(LevelAnalyticsPM::Ctx{.OnLevelCompleted = _ctx.OnLevelCompleted,
                                                           .LevelCount = _ctx.LevelCount,
                                                           .OnZoneUnlocked = _onZoneUnlocked,
                                                           .OnLevelLoaded = _onLevelLoaded,
                                                           .LevelIndex = _ctx.LevelIndex,
                                                           .Content = _ctx.Content,
                                                           .Services = _ctx.Services});
}

// Binds the crowns of the trees once the level is built.
void LevelEntity::CreateCanopyFadePM() {
    // The player does not exist yet at this point, so this part gets the transform property
    // instead of a PlayerEntity. The property holds a default handle until it is set.
    _canopyFadePM = AddForDisposal<CanopyFadePM>(CanopyFadePM::Ctx{
        .OnLevelLoaded = _onLevelLoaded, .PlayerTransform = _playerTransform, .Services = _ctx.Services});
}

// One part at a time, each awaited before the next: loading screen, camera,
// environment, HUD, input reader, the crystals' template (farms spawn
// crystals from the start), the zones in list order, player (and the sounds that listen to it), ship,
// level-complete screen, chest popup, ads, the goal pointer and the settings
// panel (their templates load on the side); then the synchronous pass and the level-loaded signal. Parts are added here as the game gains them; an error
// in a step ends the build there and is logged.
Engine::Task<void> LevelEntity::BuildLevelAsync() {
    // The build begins on the next frame, so that whoever created the level
    // has subscribed to it before any part of it reports.
    co_await Engine::NextFrame(*_ctx.Services->Scheduler);
    // A throw from any step below skips all the later ones: _built stays false if it comes before
    // that line, and the parts already made stay registered with the level.
    try {
        // The same trigger goes in under two names, so going on from this screen reaches the same
        // listeners as the button of the level-complete screen.
        _loadingScreen = AddForDisposal<LoadingScreenEntity>(
            LoadingScreenEntity::Ctx{.OnNextLevelButtonClicked = _onNextLevelButtonClicked,
                                     .OnLevelLoaded = _onLevelLoaded,
                                     .GoOnWithNextLevel = _onNextLevelButtonClicked,
                                     .Content = _ctx.Content,
                                     .Services = _ctx.Services});
        // Awaited before anything else is made, so that the screen's view can be there to show a
        // failure of the later steps.
        co_await _loadingScreen->InitializeAsync();
        _camera = CreateCamera();
        co_await _camera->InitializeAsync();
        // A local pointer is enough: no later step or getter asks for the environment, and
        // AddForDisposal ties it to the level.
        auto* environment = AddForDisposal<EnvironmentEntity>(
            EnvironmentEntity::Ctx{.LevelConfigData = &_ctx.LevelConfigData, .Services = _ctx.Services});
        co_await environment->InitializeAsync();
        _hud = CreateLevelHud();
        co_await _hud->InitializeAsync();
        _inputReader = CreateInputReader();
        co_await _inputReader->InitializeAsync();
        // Must come before the zones, because CreateZone copies the _crystals pointer into each
        // zone's Ctx; made later, the zones would be given null.
        _crystals = AddForDisposal<CrystalSpawner>(
            CrystalSpawner::Ctx{.Content = _ctx.Content, .Stock = _ctx.Crystals, .Services = _ctx.Services});
        co_await _crystals->InitializeAsync();
        // The reference matters: CreateZone passes on the address of this element, and a copy made
        // by the loop would be gone after its turn. The list must also stay unchanged while the
        // loop is suspended in an await.
        for (const ZoneConfigData& zone : _ctx.LevelConfigData.zones) {
            ZoneEntity* created = CreateZone(zone);
            co_await created->InitializeAsync();
        }
        // The zones exist by now, and both sides hold the same three resource events, for swamped,
        // traded and rewarded resources, so neither needs a pointer to the other.
        _player = CreatePlayer();
        co_await _player->InitializeAsync();
        // Reads _player, so it cannot move above CreatePlayer.
        CreateSoundsPM();
        _ship = CreateShip();
        co_await _ship->InitializeAsync();
        _levelCompleteScreen = CreateLevelCompleteScreen();
        co_await _levelCompleteScreen->InitializeAsync();
        _chestPopup = CreateChestPopup();
        co_await _chestPopup->InitializeAsync();
        // May leave _ads null, which is why nothing is called on it here.
        _ads = CreateAds();
        _goalPointer = CreateGoalPointer();
        _settingsPanel = CreateSettingsPanel();
        // A second phase for the zones, run without suspending once the awaited parts are all in
        // place, so a zone's Initialize can count on the player and the ship existing.
        Initialize();
        // Set before the signal, so that a listener of OnLevelLoaded that asks IsBuilt gets true.
        _built = true;
        _onLevelLoaded->Invoke();
    } catch (const std::exception& error) {
        // Logged first, because the screen cannot always help: the pointer is null if making the
        // screen failed, and the view may be null if loading it failed. Both are checked below,
        // and the log is then the only trace.
        _ctx.Services->Log->Error(std::string("the level could not be built: ") + error.what());
        // The way forward: the loading screen says so and offers the next level.
        if (_loadingScreen != nullptr && _loadingScreen->View() != nullptr) _loadingScreen->View()->ShowFailure();
    }
}

bool LevelEntity::ShowsLoadingScreen() const {
    // Answers false during the first frame, before the build has made the screen, and as long as
    // the screen has no view. The order of the tests keeps null from being dereferenced.
    return _loadingScreen != nullptr && _loadingScreen->View() != nullptr && _loadingScreen->View()->IsShown();
}

CameraEntity* LevelEntity::CreateCamera() {
    // Made before the player and the ship, so it is given the transform property, the ship's
    // config and the _showShip trigger instead of the entities. The config's address points into
    // _ctx, which lives as long as the level.
    return AddForDisposal<CameraEntity>(
        CameraEntity::Ctx{.PlayerTransform = _playerTransform,
                          .OnLevelLoaded = _onLevelLoaded,
                          .OnZoneUnlocked = _onZoneUnlocked,
                          .OnShipShown = _showShip,
                          .ShipConfigData = &_ctx.LevelConfigData.ShipConfigData,
                          .Content = _ctx.Content,
                          .Services = _ctx.Services});
}

LevelHudEntity* LevelEntity::CreateLevelHud() {
    // ResourcesAmount comes from Ctx and not from the bus, so the amounts shown are not tied to
    // this level's lifetime.
    return AddForDisposal<LevelHudEntity>(LevelHudEntity::Ctx{.ResourceAmount = _ctx.ResourcesAmount,
                                                              .OnLevelLoaded = _onLevelLoaded,
                                                              .OnPlayerApproachedShip = _onPlayerApproachedShip,
                                                              .Content = _ctx.Content,
                                                              .LevelIndex = _ctx.LevelIndex,
                                                              .Services = _ctx.Services});
}

InputReaderEntity* LevelEntity::CreateInputReader() {
    // The reader and the player share only _joystickInput. It starts at (0, 0), so anyone who
    // reads it before the first input sees no movement.
    return AddForDisposal<InputReaderEntity>(InputReaderEntity::Ctx{
        .JoystickInput = _joystickInput, .Content = _ctx.Content, .Services = _ctx.Services});
}

ZoneEntity* LevelEntity::CreateZone(const ZoneConfigData& zone) {
    // The zone passed in must be an element of _ctx.LevelConfigData.zones, since its address is
    // handed on and has to stay valid for the level's life.
    auto* created = AddForDisposal<ZoneEntity>(ZoneEntity::Ctx{.OnZoneUnlocked = _onZoneUnlocked,
                                                               .OnResourceSwamped = _onResourceSwamped,
                                                               .OnResourceTraded = _onResourceTraded,
                                                               .OnResourceRewarded = _onResourceRewarded,
                                                               .HeapsSaveDataProviders = _heapsSaveDataProviders,
                                                               .CallRewardedPopup = _callRewardedPopup,
                                                               .PlayerTransform = _playerTransform,
                                                               .CollectSaveData = _ctx.CollectSaveData,
                                                               .OnLevelLoaded = _onLevelLoaded,
                                                               .OnRewardedAdWatched = _onRewardedAdWatched,
                                                               .OnRewardRefused = _onRewardRefused,
                                                               .CallRewardedAd = _callRewardedAd,
                                                               .LevelConfigData = &_ctx.LevelConfigData,
                                                               .ZoneConfigData = &zone,
                                                               .Content = _ctx.Content,
                                                               .GameSaveData = _ctx.GameSaveData,
                                                               .Crystals = _crystals,
                                                               .Services = _ctx.Services});
    // The zone is now known in three places: the disposal list that ties it to the level, _zones
    // for outside readers, and _initializables for the one-time pass. With four zones, the last
    // two hold four pointers each, in config order.
    _zones.push_back(created);
    // Initialize releases this list, so a zone can be created only before that pass; afterwards
    // the pointer is null and this line would dereference it.
    _initializables->push_back(created);
    return created;
}

ShipEntity* LevelEntity::CreateShip() {
    // The trigger given here as ShowShip is the one the camera and the sounds receive as
    // OnShipShown: one signal under two names. Replacing it in one place would cut the others off.
    return AddForDisposal<ShipEntity>(ShipEntity::Ctx{.Content = _ctx.Content,
                                                      .ShipConfigData = &_ctx.LevelConfigData.ShipConfigData,
                                                      .OnPlayerApproachedShip = _onPlayerApproachedShip,
                                                      .OnZoneUnlocked = _onZoneUnlocked,
                                                      .OnLevelLoaded = _onLevelLoaded,
                                                      .ShowShip = _showShip,
                                                      .Services = _ctx.Services});
}

LevelCompleteScreenEntity* LevelEntity::CreateLevelCompleteScreen() {
    // OnPlayerApproachedShip is shared with the ship, the HUD, LevelPM, the goal pointer and the
    // settings panel, so a change in when it fires touches all of them.
    return AddForDisposal<LevelCompleteScreenEntity>(
        LevelCompleteScreenEntity::Ctx{.OnNextLevelButtonClicked = _onNextLevelButtonClicked,
                                       .OnPlayerApproachedShip = _onPlayerApproachedShip,
                                       .LevelConfigData = &_ctx.LevelConfigData,
                                       .Content = _ctx.Content,
                                       .LevelIndex = _ctx.LevelIndex,
                                       .Services = _ctx.Services});
}

ChestPopupEntity* LevelEntity::CreateChestPopup() {
    // The popup and the ads meet only on the bus: both hold _callRewardedAd, and _onRewardedHidden
    // is passed to both as OnRewardedAdHidden.
    return AddForDisposal<ChestPopupEntity>(ChestPopupEntity::Ctx{.OnShowChestPopup = _onShowChestPopup,
                                                                  .OnHideChestPopup = _onHideChestPopup,
                                                                  .CallRewardedAd = _callRewardedAd,
                                                                  .OnRewardRefused = _onRewardRefused,
                                                                  .CallRewardedPopup = _callRewardedPopup,
                                                                  .OnRewardedAdHidden = _onRewardedHidden,
                                                                  .Content = _ctx.Content,
                                                                  .Services = _ctx.Services});
}

// No ad SDK (tests that need none): the level runs without ads.
AdsEntity* LevelEntity::CreateAds() {
    // The rewarded events exist even then, because the constructor makes them regardless; zones
    // and the chest popup still get valid pointers, but there is no AdsEntity on the other end.
    if (_ctx.Services->AdSdk == nullptr) return nullptr;
    return AddForDisposal<AdsEntity>(AdsEntity::Ctx{.OnRewardedAdCalled = _callRewardedAd,
                                                    .OnRewardedAdWatched = _onRewardedAdWatched,
                                                    .OnRewardedAdOpen = _onRewardedAdOpen,
                                                    .OnRewardedAdHidden = _onRewardedHidden,
                                                    .OnZoneUnlocked = _onZoneUnlocked,
                                                    .LevelIndex = _ctx.LevelIndex,
                                                    .CollectSaveData = _ctx.CollectSaveData,
                                                    .GameSaveData = _ctx.GameSaveData,
                                                    .Content = _ctx.Content,
                                                    .Services = _ctx.Services});
}

GoalPointerEntity* LevelEntity::CreateGoalPointer() {
    // Gets the level itself and can reach the parts through its getters. That is why it is made
    // late, when zones, player, ship and chest popup are already set.
    return AddForDisposal<GoalPointerEntity>(GoalPointerEntity::Ctx{.Level = this,
                                                                    .ResourcesAmount = _ctx.ResourcesAmount,
                                                                    .OnLevelLoaded = _onLevelLoaded,
                                                                    .OnZoneUnlocked = _onZoneUnlocked,
                                                                    .OnPlayerApproachedShip = _onPlayerApproachedShip,
                                                                    .LevelState = _levelState,
                                                                    .Settings = _ctx.Settings,
                                                                    .Content = _ctx.Content,
                                                                    .Services = _ctx.Services});
}

SettingsPanelEntity* LevelEntity::CreateSettingsPanel() {
    // _settingsPanelOpen starts false and is shared with LevelPM; IsSettingsPanelOpen reads the
    // same property, so the panel's state is kept in one place.
    return AddForDisposal<SettingsPanelEntity>(SettingsPanelEntity::Ctx{.OnLevelLoaded = _onLevelLoaded,
                                                                        .OnPlayerApproachedShip = _onPlayerApproachedShip,
                                                                        .IsOpen = _settingsPanelOpen,
                                                                        .Settings = _ctx.Settings,
                                                                        .Content = _ctx.Content,
                                                                        .Services = _ctx.Services});
}

// After the player, whose swamper and hand-overs it listens to (the swamper
// hears a search first, so the swamping flag is up to date by then).
void LevelEntity::CreateSoundsPM() {
    // Without audio the level simply has no sounds part; no member points to it, so no other code
    // here has to check for it.
    if (_ctx.Services->Audio == nullptr) return;
    const PlayerConfigData& player = _ctx.PlayerData.Player;
    // The three addresses are taken from objects reached through _player, which is dereferenced
    // right here. They stay usable only as long as the player does.
    AddForDisposal<LevelSoundsPM>(
        LevelSoundsPM::Ctx{.OnLevelLoaded = _onLevelLoaded,
                           .OnZoneUnlocked = _onZoneUnlocked,
                           .OnShipShown = _showShip,
                           .OnResourceTransferComplete = &_player->OnResourceTransferComplete(),
                           .OnSwampTargetDetected = &_player->OnSwampTargetDetected(),
                           .SwampingInProgress = &_player->SwampingInProgress(),
                           .ResourcesAmount = _ctx.ResourcesAmount,
                           .SlowestHandOverPace = player.ResourceReceivingMinSpeed,
                           .FastestHandOverPace = player.ResourceReceivingMaxSpeed,
                           .Services = _ctx.Services});
}

PlayerEntity* LevelEntity::CreatePlayer() {
    // Receives the transform property that the camera, the zones and the canopy part were given
    // earlier, so those parts need no rewiring when the player appears.
    return AddForDisposal<PlayerEntity>(PlayerEntity::Ctx{.JoystickInput = _joystickInput,
                                                          .OnResourceSwamped = _onResourceSwamped,
                                                          .OnResourceTraded = _onResourceTraded,
                                                          .OnResourceRewarded = _onResourceRewarded,
                                                          .LevelState = _levelState,
                                                          .PlayerTransform = _playerTransform,
                                                          .ResourcesAmount = _ctx.ResourcesAmount,
                                                          .PlayerConfigData = _ctx.PlayerData.Player,
                                                          .PlayerData = &_ctx.PlayerData,
                                                          .Content = _ctx.Content,
                                                          .GameSaveData = _ctx.GameSaveData,
                                                          .Pools = _ctx.Pools,
                                                          .Services = _ctx.Services});
}

void LevelEntity::Initialize() {
    // This method is public and the build calls it too, so it may run twice. The second call finds
    // the list gone and does nothing.
    if (!_initializables) return;
    // Follows the order in which CreateZone added the entries, which is the order of the zones in
    // the config.
    for (IInitializable* part : *_initializables) part->Initialize();
    // Frees only the list. Its pointers do not own the zones, which stay registered with the level
    // and listed in _zones.
    _initializables.reset();
}

}  // namespace Tidewren
