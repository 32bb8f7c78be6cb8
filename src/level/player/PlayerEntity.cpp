#include "level/player/PlayerEntity.h"

#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "game/content/PlayerSaveData.h"
#include "level/player/PlayerMoverPM.h"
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

// In this order: the view, then the models that work on it.
Engine::Task<void> PlayerEntity::InitializeAsync() {
    co_await CreateViewAsync();
    CreateMoverPM();
    CreateVibrationPM();
}

Engine::Task<void> PlayerEntity::CreateViewAsync() {
    if (_ctx.PlayerData->PlayerPrefabRef.Path.empty()) co_return;  // no template named: no view
    std::shared_ptr<const Engine::ObjectTemplate> player =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, _ctx.PlayerData->PlayerPrefabRef.Path);
    if (!player) co_return;
    co_await LoadPopupsAsync();
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*player);
    auto* view = object.GetComponent<PlayerView>();
    if (view == nullptr) view = &object.AddComponent<PlayerView>();
    _view = object.HandleOf(*view);
    view->SetCtx({_movementInput, _swampingInProgress, _onAnimalSwamped, _onResourcesReceived, _ctx.PlayerTransform,
                  _onResourceRequest, _onPickableResourceTrigger, _popups.get(), _ctx.PlayerConfigData,
                  SwampSearchInterval, _ctx.Haptics});
}

// Every pop-up template is loaded before the player appears, all at once,
// so that the first credit shows its pop-up in the frame it comes.
Engine::Task<void> PlayerEntity::LoadPopupsAsync() {
    if (_ctx.Tweens == nullptr) co_return;
    _popups = std::make_unique<ReceivedAmountPopups>(*_ctx.Instantiator, *_ctx.Tweens);
    const ResourceReceivingUIContent& content = _ctx.Content->ResourceReceivingUI;
    std::vector<std::pair<ResourceType, Engine::Task<std::shared_ptr<const Engine::ObjectTemplate>>>> loads;
    for (const ResourceType type : {ResourceType::Block, ResourceType::Coin, ResourceType::Crystal,
                                    ResourceType::Apple, ResourceType::Orange, ResourceType::Berry,
                                    ResourceType::Pumpkin}) {
        const AssetRef* reference = content.GetResourceReceivingUIByResourceType(type);
        if (reference == nullptr || reference->Path.empty()) continue;
        loads.emplace_back(type, LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, reference->Path));
    }
    for (auto& [type, load] : loads) _popups->SetTemplate(type, co_await load);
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
