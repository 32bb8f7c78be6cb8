#include "level/player/PlayerEntity.h"

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "content/PlayerSaveData.h"
#include "content/ResourceTypeNames.h"
#include "level/player/PlayerMoverPM.h"
#include "level/player/PlayerSwamperPM.h"
#include "level/player/PlayerVibrationPM.h"

namespace Tidewren {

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
    co_await CreateViewAsync();
    CreateResourcesPM();
    CreateMoverPM();
    CreateSwamperPM();
    CreateVibrationPM();
    co_await CreateTrailAsync();
}

Engine::Task<void> PlayerEntity::CreateTrailAsync() {
    _trail = AddForDisposal<TrailEntity>(TrailEntity::Ctx{_ctx.PlayerTransform, _movementInput, _ctx.ResourcesAmount,
                                                          _ctx.PlayerConfigData, _ctx.Content, _ctx.Assets,
                                                          _ctx.Instantiator, _ctx.Tweens, _ctx.Random, _ctx.Scheduler});
    co_await _trail->InitializeAsync();
}

Engine::Task<void> PlayerEntity::CreateViewAsync() {
    if (_ctx.PlayerData->PlayerPrefabRef.Path.empty()) co_return;  // no template named: no view
    std::shared_ptr<const Engine::ObjectTemplate> player =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, _ctx.PlayerData->PlayerPrefabRef.Path);
    if (!player) co_return;
    co_await LoadPopupsAndTokensAsync();
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*player);
    auto* view = object.GetComponent<PlayerView>();
    if (view == nullptr) view = &object.AddComponent<PlayerView>();
    _view = object.HandleOf(*view);
    view->SetCtx({_movementInput, _swampingInProgress, _onAnimalSwamped, _onResourcesReceived, _ctx.PlayerTransform,
                  _onResourceRequest, _onPickableResourceTrigger, _onSwampTargetDetected, _popups.get(),
                  _ctx.PlayerConfigData,
                  SwampSearchInterval, _ctx.Haptics});
}

// Every pop-up and token template is loaded before the player appears, all
// at once, so that the first credit and hand-over show in the frame they come.
Engine::Task<void> PlayerEntity::LoadPopupsAndTokensAsync() {
    if (_ctx.Tweens == nullptr) co_return;
    _popups = std::make_unique<ReceivedAmountPopups>(*_ctx.Instantiator, *_ctx.Tweens);
    _flights = std::make_unique<ResourceFlights>(*_ctx.Instantiator, *_ctx.Tweens);
    using TemplateLoad = Engine::Task<std::shared_ptr<const Engine::ObjectTemplate>>;
    std::vector<std::pair<ResourceType, TemplateLoad>> popups;
    std::vector<std::pair<ResourceType, TemplateLoad>> tokens;
    for (const ResourceType type : AllResourceTypes()) {
        const AssetRef* popup = _ctx.Content->ResourceReceivingUI.GetResourceReceivingUIByResourceType(type);
        if (popup != nullptr && !popup->Path.empty()) {
            popups.emplace_back(type, LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, popup->Path));
        }
        const AssetRef* token = _ctx.Content->SharingResources.SharingResourcePrefabByResourceType(type);
        if (token != nullptr && !token->Path.empty()) {
            tokens.emplace_back(type, LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, token->Path));
        }
    }
    for (auto& [type, load] : popups) _popups->SetTemplate(type, co_await load);
    for (auto& [type, load] : tokens) _flights->SetTemplate(type, co_await load);
}

void PlayerEntity::CreateResourcesPM() {
    _resourcesPM = AddForDisposal<PlayerResourcesPM>(PlayerResourcesPM::Ctx{
        _ctx.OnResourceTraded, _ctx.OnResourceRewarded, _ctx.OnResourceSwamped, _onResourceRequest,
        _onPickableResourceTrigger, _onResourceTransferComplete, _onResourcesReceived, _ctx.ResourcesAmount,
        _onAnimalSwamped, _ctx.PlayerConfigData, _ctx.Scheduler, _ctx.Log, _flights.get()});
    _resourcesPM->BindView(_view.Get());
}

void PlayerEntity::CreateSwamperPM() {
    AddForDisposal<PlayerSwamperPM>(
        PlayerSwamperPM::Ctx{_onSwampTargetDetected, _swampingInProgress, SwampSearchInterval, _ctx.Scheduler});
}

void PlayerEntity::CreateMoverPM() {
    AddForDisposal<PlayerMoverPM>(PlayerMoverPM::Ctx{_ctx.LevelState, _ctx.JoystickInput, _movementInput});
}

void PlayerEntity::CreateVibrationPM() {
    AddForDisposal<PlayerVibrationPM>(
        PlayerVibrationPM::Ctx{_onResourceTransferComplete, _ctx.OnResourceSwamped, _ctx.Haptics});
}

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

void PlayerEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (PlayerView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren
