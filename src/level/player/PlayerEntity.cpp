/*
 * Builds the player step by step and connects its parts through events and properties that the
 * entity creates for itself. The parts are joined by pointers to these shared objects in their
 * Ctx: the movement written by the mover, for example, reaches the view and the trail through
 * _movementInput. Construction makes only the shared objects, and InitializeAsync has to run
 * before there is a view or a model. A missing template or missing tweens shorten the start-up
 * without stopping it, and the parts concerned are then handed on as null.
 */
#include "level/player/PlayerEntity.h"

#include "content/ContentProvider.h"
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "content/PlayerSaveData.h"
#include "content/ResourceTypeNames.h"
#include "level/player/PlayerMoverPM.h"
#include "level/player/PlayerSwamperPM.h"
#include "level/player/PlayerVibrationPM.h"

namespace Tidewren {

// The shared objects exist from construction on, so the accessors that return references to them
// can be used, and subscribed to, before InitializeAsync has run. They are registered with the
// base for disposal; the members are plain pointers to them.
PlayerEntity::PlayerEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      _movementInput(AddForDisposal<Engine::ReactiveProperty<glm::vec2>>(glm::vec2(0.0f))),
      _onSwampTargetDetected(AddForDisposal<Tools::ReactiveEvent<ISwampTarget*>>()),
      _swampingInProgress(AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
      _onResourceRequest(AddForDisposal<Tools::ReactiveEvent<ResourceRequestInfo>>()),
      _onPickableResourceTrigger(AddForDisposal<Tools::ReactiveEvent<IPickableResource*>>()),
      _onAnimalSwamped(AddForDisposal<Tools::ReactiveTrigger>()),
      _onResourceTransferComplete(AddForDisposal<Tools::ReactiveEvent<ResourceType>>()),
      _onResourcesReceived(AddForDisposal<Tools::ReactiveEvent<ReceivedResourcesInfo>>()) {}

// In this order: the view, the purse (handed the view), the mover, the
// swamper, the haptics, the trail.
Engine::Task<void> PlayerEntity::InitializeAsync() {
    // Has to finish first: CreateResourcesPM copies the raw _flights pointer and binds the view,
    // and both are set during this step. Run earlier, the purse would keep a null for good and
    // show no hand-overs.
    co_await CreateViewAsync();
    CreateResourcesPM();
    CreateMoverPM();
    CreateSwamperPM();
    CreateVibrationPM();
    co_await CreateTrailAsync();
}

Engine::Task<void> PlayerEntity::CreateTrailAsync() {
    // _trail is set before the wait below, so Trail() can already return a trail that is still
    // initializing.
    _trail = AddForDisposal<TrailEntity>(TrailEntity::Ctx{.PlayerTransform = _ctx.PlayerTransform,
                                                          .PlayerMovement = _movementInput,
                                                          .ResourceAmount = _ctx.ResourcesAmount,
                                                          .PlayerConfigData = _ctx.PlayerConfigData,
                                                          .Content = _ctx.Content,
                                                          .Services = _ctx.Services});
    co_await _trail->InitializeAsync();
}

// The pop-ups and tokens are in before the player appears.
Engine::Task<void> PlayerEntity::CreateViewAsync() {
    const std::string& reference = _ctx.PlayerData->PlayerPrefabRef.Path;
    if (reference.empty()) co_return;  // no template named: no view
    std::shared_ptr<const Engine::ObjectTemplate> player =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Services->Assets, reference);
    // Both early returns also skip the pop-ups and tokens, so _popups and _flights stay null while
    // InitializeAsync goes on to create the models.
    if (!player) co_return;
    co_await LoadPopupsAndTokensAsync();
    PlayerView* view = _view.Place(*_ctx.Services->Instantiator, *player, {});
    // The view receives raw pointers to objects this entity owns, _popups among them, which is why
    // the pop-ups have to be made before this call.
    view->SetCtx({.MovementInput = _movementInput,
                  .SwampingInProgress = _swampingInProgress,
                  .OnAnimalSwamped = _onAnimalSwamped,
                  .OnResourcesReceived = _onResourcesReceived,
                  .PlayerTransform = _ctx.PlayerTransform,
                  .RequestResource = _onResourceRequest,
                  .OnPickableResourceTrigger = _onPickableResourceTrigger,
                  .OnSwamperTargetDetected = _onSwampTargetDetected,
                  .Popups = _popups.get(),
                  .PlayerConfigData = _ctx.PlayerConfigData,
                  .SwampSearchInterval = SwampSearchInterval,
                  .Services = _ctx.Services});
}

// Every pop-up and token template is loaded before the player appears, all
// at once, so that the first credit and hand-over show in the frame they come.
Engine::Task<void> PlayerEntity::LoadPopupsAndTokensAsync() {
    // Pop-ups and flights both need the tween runner. Without it the two members stay null, and
    // that null is what the view and the purse are given.
    if (_ctx.Services->Tweens == nullptr) co_return;
    _popups = std::make_unique<ReceivedAmountPopups>(*_ctx.Services->Instantiator, *_ctx.Services->Tweens,
                                                     *_ctx.Services->Scheduler, _ctx.Services->UiRoot);
    _flights = std::make_unique<ResourceFlights>(*_ctx.Services->Instantiator, *_ctx.Services->Tweens);
    // Keeps a load together with its type and path, so that its result can still be assigned
    // correctly once many loads are under way.
    struct TemplateLoad {
        ResourceType Type;
        const std::string* Reference;
        Engine::Task<std::shared_ptr<const Engine::ObjectTemplate>> Load;
    };
    std::vector<TemplateLoad> popups;
    std::vector<TemplateLoad> tokens;
    // The loads are only created in this loop and are awaited in the two loops below. A co_await
    // in here would hold each load back until the one before it had finished.
    for (const ResourceType type : AllResourceTypes()) {
        const AssetRef* popup = _ctx.Content->ResourceReceivingUI.GetResourceReceivingUIByResourceType(type);
        // A type may have a pop-up, a token, both or neither; a null or empty reference just
        // leaves that type out.
        if (popup != nullptr && !popup->Path.empty()) {
            popups.push_back(TemplateLoad{
                .Type = type,
                .Reference = &popup->Path,
                .Load = LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Services->Assets, popup->Path)});
        }
        const AssetRef* token = _ctx.Content->SharingResources.SharingResourcePrefabByResourceType(type);
        if (token != nullptr && !token->Path.empty()) {
            tokens.push_back(TemplateLoad{
                .Type = type,
                .Reference = &token->Path,
                .Load = LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Services->Assets, token->Path)});
        }
    }
    // With the game's pools, the objects of earlier levels are shown again.
    for (TemplateLoad& popup : popups) {
        // Awaited in list order, whatever order the loads finish in; the type stored beside each
        // load keeps the results from being mixed up.
        std::shared_ptr<const Engine::ObjectTemplate> loaded = co_await popup.Load;
        // A template that did not load costs only its own type the pop-up; the others are still
        // set.
        if (!loaded) continue;
        // A pool is looked up by the template's path, not by the resource type. Without the game's
        // pools the template itself is handed over.
        if (_ctx.Pools != nullptr) _popups->SetPool(popup.Type, _ctx.Pools->For(*popup.Reference, std::move(loaded)));
        else _popups->SetTemplate(popup.Type, std::move(loaded));
    }
    for (TemplateLoad& token : tokens) {
        std::shared_ptr<const Engine::ObjectTemplate> loaded = co_await token.Load;
        if (!loaded) continue;
        if (_ctx.Pools != nullptr) _flights->SetPool(token.Type, _ctx.Pools->For(*token.Reference, std::move(loaded)));
        else _flights->SetTemplate(token.Type, std::move(loaded));
    }
}

// The purse gets the level's events as well as the player's own. It is the only model kept in a
// member, because Resources() returns it and the view has to be bound to it.
void PlayerEntity::CreateResourcesPM() {
    _resourcesPM = AddForDisposal<PlayerResourcesPM>(
        PlayerResourcesPM::Ctx{.OnResourceTraded = _ctx.OnResourceTraded,
                               .OnResourceRewarded = _ctx.OnResourceRewarded,
                               .OnResourceSwamped = _ctx.OnResourceSwamped,
                               .OnResourceRequest = _onResourceRequest,
                               .OnPickableResourceTrigger = _onPickableResourceTrigger,
                               .OnResourceTransferComplete = _onResourceTransferComplete,
                               .OnResourcesReceived = _onResourcesReceived,
                               .ResourcesAmount = _ctx.ResourcesAmount,
                               .OnAnimalSwamped = _onAnimalSwamped,
                               .PlayerConfigData = _ctx.PlayerConfigData,
                               .Flights = _flights.get(),
                               .Services = _ctx.Services});
    // The view may be null here; BindView then leaves the purse with an empty handle.
    _resourcesPM->BindView(_view.Get());
}

void PlayerEntity::CreateSwamperPM() {
    AddForDisposal<PlayerSwamperPM>(
        PlayerSwamperPM::Ctx{.OnSwamperTargetDetected = _onSwampTargetDetected,
                             .SwampingInProgress = _swampingInProgress,
                             .SwampSearchInterval = SwampSearchInterval,
                             .Services = _ctx.Services});
}

void PlayerEntity::CreateMoverPM() {
    // The mover is the one part that is given _movementInput to write: it combines the level state
    // and the joystick into it.
    AddForDisposal<PlayerMoverPM>(PlayerMoverPM::Ctx{
        .LevelState = _ctx.LevelState, .JoystickInput = _ctx.JoystickInput, .MovementInput = _movementInput});
}

void PlayerEntity::CreateVibrationPM() {
    // Listens for finished hand-overs, which the purse announces when a token lands, and for the
    // level's swamped resources.
    AddForDisposal<PlayerVibrationPM>(
        PlayerVibrationPM::Ctx{.OnResourceTransferComplete = _onResourceTransferComplete,
                               .OnResourceSwamped = _ctx.OnResourceSwamped,
                               .Services = _ctx.Services});
}

// Puts only the position into the data; the resource amounts are not written here.
std::unique_ptr<ISavableData> PlayerEntity::GetDataToSave() {
    auto data = std::make_unique<PlayerSaveData>();
    if (const PlayerView* view = _view.Get()) {
        const glm::vec3 position = view->GetPlayerPosition();
        data->PositionX = position.x;
        data->PositionY = position.y;
        data->PositionZ = position.z;
    }
    return data;
}

// The view is held by _view and not registered through AddForDisposal, so it has to be destroyed
// explicitly.
void PlayerEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren
