#include "level/farm/FarmEntity.h"

#include <algorithm>
#include <string>

#include "engine/templates/ObjectTemplate.h"
#include "level/farm/FarmBuiltState.h"
#include "level/farm/FarmFoundationState.h"
#include "level/farm/FarmWithAnimalsState.h"

namespace Tidewren {

FarmEntity::FarmEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      _animalsAmount(AddForDisposal<Engine::ReactiveProperty<std::int32_t>>(0)),
      _blocksToBuildLeft(
          AddForDisposal<Engine::ReactiveProperty<std::int32_t>>(_ctx.FarmConfigData->BlocksCost)),
      _built(AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
      _builtWithAnimals(AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
      _onPlayerTrigger(AddForDisposal<Tools::ReactiveEvent<IPlayer*>>()),
      _onPlayerTriggerInResourceReceivingZone(AddForDisposal<Tools::ReactiveEvent<IPlayer*>>()),
      _receiveResource(AddForDisposal<Tools::ReactiveEvent<ReceivedResourcesInfo>>()),
      _setBuiltState(AddForDisposal<Tools::ReactiveTrigger>()),
      _setBuiltWithAnimalsState(AddForDisposal<Tools::ReactiveTrigger>()),
      _generateCrystals(AddForDisposal<Tools::ReactiveEvent<std::int32_t>>()) {
    AddForDisposal(_setBuiltState->Subscribe([this] { SetBuiltState(); }));
    AddForDisposal(_setBuiltWithAnimalsState->Subscribe([this] { SetBuiltWithAnimalsState(); }));
    AddForDisposal(_ctx.CollectSaveData->SubscribeWithSkip(
        [this](const std::shared_ptr<Tidewren::GameSaveData>& data) { CollectSaveData(data); }));
}

Engine::Task<void> FarmEntity::InitializeAsync() {
    co_await CreateViewAsync();
    if (_ctx.GameSaveData != nullptr)
        ParseSaveData(*_ctx.GameSaveData);
    SetInitialState();
}

Engine::Task<void> FarmEntity::CreateViewAsync() {
    const FarmConfigData& config = *_ctx.FarmConfigData;
    const AssetRef* prefab = _ctx.Content->Farms.GetFarmPrefabByAnimalType(config.AnimalType);
    const std::string reference = prefab != nullptr ? prefab->Path : std::string();
    // The zone's view is held by handle across the load: a view gone
    // meanwhile leaves the farm without one.
    const Engine::ObjectHandle parent =
        _ctx.ParentTransform ? _ctx.ParentTransform->Handle() : Engine::ObjectHandle();
    std::shared_ptr<const Engine::ObjectTemplate> farm;
    if (!reference.empty())
        farm = co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, reference);
    if (!farm) {
        if (!IsDisposed()) {
            _ctx.Log->Error("farm " + std::to_string(config.InstanceID) + ": its template \"" + reference +
                            "\" could not be loaded; the farm has no view");
        }
        co_return;
    }
    if (_ctx.ParentTransform != nullptr && !parent.IsAlive())
        co_return;
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*farm, parent.Get());
    object.SetLocalPosition(config.LocalPosition);
    object.SetName("Farm_" + std::to_string(config.InstanceID));
    auto* view = object.GetComponent<FarmView>();
    if (view == nullptr)
        view = &object.AddComponent<FarmView>(FarmView::Settings{});
    _view = object.HandleOf(*view);
    view->SetCtx({_onPlayerTriggerInResourceReceivingZone, _onPlayerTrigger, _receiveResource, _animalsAmount,
                  _builtWithAnimals, _built, _blocksToBuildLeft, _generateCrystals, _ctx.Content,
                  _ctx.FarmConfigData, _ctx.Tweens, _ctx.Random, _ctx.Crystals});
}

// A count below 0 is read as none; a farm saved with animals is built,
// whatever its Built flag says.
void FarmEntity::ParseSaveData(const Tidewren::GameSaveData& gameSaveData) {
    if (!gameSaveData.FarmSaveDatas)
        return;
    const auto entry = gameSaveData.FarmSaveDatas->find(_ctx.FarmConfigData->InstanceID);
    if (entry == gameSaveData.FarmSaveDatas->end())
        return;
    const std::int32_t animals = std::max<std::int32_t>(entry->second.CollectedAnimalsAmount, 0);
    _built->SetValue(entry->second.Built || animals > 0);
    _animalsAmount->SetValue(animals);
}

void FarmEntity::SetInitialState() {
    if (_animalsAmount->Value() > 0) {
        SetBuiltWithAnimalsState();
    } else if (_built->Value()) {
        SetBuiltState();
    } else {
        SetFoundationState();
    }
}

void FarmEntity::SetFoundationState() {
    SetState(AddForDisposal<FarmFoundationState>(FarmFoundationState::Ctx{
        _onPlayerTrigger, _receiveResource, _blocksToBuildLeft, _setBuiltState, _view}));
}

void FarmEntity::SetBuiltState() {
    SetState(AddForDisposal<FarmBuiltState>(FarmBuiltState::Ctx{
        _setBuiltWithAnimalsState, _built, _animalsAmount, _onPlayerTriggerInResourceReceivingZone,
        _receiveResource, _ctx.FarmConfigData, _view, _ctx.Scheduler, _ctx.Haptics}));
}

void FarmEntity::SetBuiltWithAnimalsState() {
    SetState(AddForDisposal<FarmWithAnimalsState>(FarmWithAnimalsState::Ctx{
        _generateCrystals, _builtWithAnimals, _animalsAmount, _onPlayerTriggerInResourceReceivingZone,
        _receiveResource, _ctx.FarmConfigData, _view, &_ctx.Content->Settings.FarmSettings, _ctx.Scheduler}));
}

// Two farms of one InstanceID (content the checker refuses) must not stop
// the rest of the save: the later one replaces the earlier, with a warning.
void FarmEntity::CollectSaveData(const std::shared_ptr<Tidewren::GameSaveData>& gameSaveData) {
    if (gameSaveData == nullptr)
        return;
    if (!gameSaveData->FarmSaveDatas)
        gameSaveData->FarmSaveDatas.emplace();
    const std::uint64_t id = _ctx.FarmConfigData->InstanceID;
    const FarmSaveData entry{_built->Value(), _animalsAmount->Value()};
    const auto [at, added] = gameSaveData->FarmSaveDatas->insert_or_assign(id, entry);
    if (!added) {
        _ctx.Log->Warning("farm " + std::to_string(id) +
                          ": another farm was already saved under this InstanceID; this one replaces it");
    }
}

void FarmEntity::OnDispose() {
    if (FarmView* view = _view.Get())
        view->Object().Destroy();
}

}  // namespace Tidewren
