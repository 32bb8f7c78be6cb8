#include "level/zone/ZoneEntity.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "content/ZoneSaveData.h"

namespace Tidewren {

ZoneEntity::ZoneEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      _onPlayerTrigger(AddForDisposal<Tools::ReactiveEvent<IPlayer*>>()),
      _locked(AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
      _coinsReceiverVisibility(AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
      _coinsToUnlock(AddForDisposal<Engine::ReactiveProperty<std::int32_t>>(_ctx.ZoneConfigData->CoinsToUnlock)),
      _onThisZoneUnlocked(AddForDisposal<Tools::ReactiveTrigger>()),
      _receiveResource(AddForDisposal<Tools::ReactiveEvent<ReceivedResourcesInfo>>()),
      _playStartAnim(AddForDisposal<Tools::ReactiveTrigger>()) {
    CreatePM();
    SetInitialState();
    AddForDisposal(_onThisZoneUnlocked->Subscribe([this] { SetState(CreateUnlockedStateEntity()); }));
}

void ZoneEntity::CreatePM() {
    AddForDisposal<ZonePM>(ZonePM::Ctx{_ctx.OnLevelLoaded, _locked, _ctx.CollectSaveData, _onThisZoneUnlocked,
                                       _playStartAnim, _ctx.ZoneConfigData, _ctx.Haptics});
}

void ZoneEntity::SetInitialState() {
    if (_ctx.ZoneConfigData->Unlocked || UnlockedInSave()) {
        ZoneUnlockedStateEntity* unlocked = CreateUnlockedStateEntity();
        _initializables->push_back(unlocked);
        SetState(unlocked);
    } else {
        _zoneLockedState = CreateLockedStateEntity();
        SetState(_zoneLockedState);
    }
}

bool ZoneEntity::UnlockedInSave() const {
    if (_ctx.GameSaveData == nullptr || !_ctx.GameSaveData->UnlockedZonesIDs) return false;
    const auto& ids = *_ctx.GameSaveData->UnlockedZonesIDs;
    return std::find(ids.begin(), ids.end(), _ctx.ZoneConfigData->InstanceID) != ids.end();
}

ZoneUnlockedStateEntity* ZoneEntity::CreateUnlockedStateEntity() {
    return AddForDisposal<ZoneUnlockedStateEntity>(
        ZoneUnlockedStateEntity::Ctx{_locked, _ctx.ZoneConfigData, _ctx.OnZoneUnlocked});
}

ZoneLockedStateEntity* ZoneEntity::CreateLockedStateEntity() {
    return AddForDisposal<ZoneLockedStateEntity>(
        ZoneLockedStateEntity::Ctx{_locked, _coinsToUnlock, _onThisZoneUnlocked, _coinsReceiverVisibility,
                                   _ctx.OnZoneUnlocked, _onPlayerTrigger, _receiveResource, _ctx.ZoneConfigData});
}

Engine::Task<void> ZoneEntity::InitializeAsync() {
    co_await CreateViewAsync();
    if (_view.Get() == nullptr) co_return;  // nothing to put the contents under
    co_await CreateHeaps();
    for (const FarmConfigData& farm : _ctx.ZoneConfigData->FarmDatas) co_await CreateFarmAsync(farm);
    for (const PlantConfigData& plant : _ctx.ZoneConfigData->PlantsDatas) co_await CreatePlantAsync(plant);
    for (const TraderConfigData& trader : _ctx.ZoneConfigData->TraderDatas) co_await CreateTraderAsync(trader);
}

Engine::Task<bool> ZoneEntity::InitializeContentAsync(IAsyncInitializer& content, const char* kind, std::uint64_t id) {
    try {
        co_await content.InitializeAsync();
    } catch (const std::logic_error& refused) {
        _ctx.Log->Error("zone " + std::to_string(_ctx.ZoneConfigData->InstanceID) + ": " + kind + " " +
                        std::to_string(id) + " left out: " + refused.what());
        co_return false;
    }
    co_return true;
}

Engine::Task<void> ZoneEntity::CreateHeaps() {
    for (const HeapConfigData& heap : _ctx.ZoneConfigData->HeapDatas) co_await CreateHeapAsync(heap);
}

Engine::Task<void> ZoneEntity::CreateHeapAsync(const HeapConfigData& heapConfigData) {
    auto* heap = AddForDisposal<HeapEntity>(HeapEntity::Ctx{
        _ctx.PlayerTransform, _ctx.OnResourceSwamped, _ctx.LevelConfigData, &heapConfigData,
        &_view.Get()->UnlockedViewTransform(), _ctx.Content, _ctx.Log, _ctx.Assets, _ctx.Instantiator, _ctx.Tweens,
        _ctx.Scheduler});
    if (!co_await InitializeContentAsync(*heap, "heap", heapConfigData.InstanceID)) co_return;
    _heaps.push_back(heap);
    _ctx.HeapsSaveDataProviders->Add(heap);
}

Engine::Task<void> ZoneEntity::CreateFarmAsync(const FarmConfigData& farmConfigData) {
    auto* farm = AddForDisposal<FarmEntity>(FarmEntity::Ctx{
        &farmConfigData, _ctx.Content, _ctx.GameSaveData, &_view.Get()->UnlockedViewTransform(), _ctx.CollectSaveData,
        _ctx.Log, _ctx.Assets, _ctx.Instantiator, _ctx.Scheduler, _ctx.Tweens, _ctx.Haptics, _ctx.Random,
        _ctx.Crystals});
    if (co_await InitializeContentAsync(*farm, "farm", farmConfigData.InstanceID)) _farms.push_back(farm);
}

Engine::Task<void> ZoneEntity::CreateTraderAsync(const TraderConfigData& traderConfigData) {
    auto* trader = AddForDisposal<TraderEntity>(TraderEntity::Ctx{&traderConfigData, _ctx.Content,
                                                                  &_view.Get()->UnlockedViewTransform(),
                                                                  _ctx.OnResourceTraded, _ctx.Log, _ctx.Assets,
                                                                  _ctx.Instantiator});
    if (co_await InitializeContentAsync(*trader, "trader", traderConfigData.InstanceID)) _traders.push_back(trader);
}

Engine::Task<void> ZoneEntity::CreatePlantAsync(const PlantConfigData& plantConfigData) {
    auto* plant = AddForDisposal<PlantEntity>(PlantEntity::Ctx{
        _ctx.PlayerTransform, _ctx.OnResourceSwamped, _ctx.Content, &plantConfigData,
        &_view.Get()->UnlockedViewTransform(), _ctx.Log, _ctx.Assets, _ctx.Instantiator, _ctx.Tweens,
        _ctx.Scheduler});
    if (co_await InitializeContentAsync(*plant, "plant", plantConfigData.InstanceID)) _plants.push_back(plant);
}

Engine::Task<void> ZoneEntity::CreateViewAsync() {
    const std::string& reference = _ctx.ZoneConfigData->prefabRef.Path;
    std::shared_ptr<const Engine::ObjectTemplate> zone;
    if (!reference.empty()) zone = co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, reference);
    if (!zone) {
        if (!IsDisposed()) {
            _ctx.Log->Error("zone " + std::to_string(_ctx.ZoneConfigData->InstanceID) + ": its template \"" +
                            reference + "\" could not be loaded; the zone has no view and no contents");
        }
        co_return;
    }
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*zone);
    object.SetPosition(_ctx.ZoneConfigData->Position);
    object.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object.SetName("Zone_" + std::to_string(_ctx.ZoneConfigData->InstanceID));
    auto* view = object.GetComponent<ZoneView>();
    if (view == nullptr) view = &object.AddComponent<ZoneView>(ZoneView::Settings{});
    _view = object.HandleOf(*view);
    view->SetCtx({_locked, _coinsToUnlock, _coinsReceiverVisibility, _playStartAnim, _receiveResource,
                  _onPlayerTrigger, _ctx.ZoneConfigData});
    if (_zoneLockedState != nullptr) _zoneLockedState->BindView(view);
}

void ZoneEntity::Initialize() {
    if (!_initializables) return;
    for (IInitializable* part : *_initializables) part->Initialize();
    _initializables.reset();
}

std::unique_ptr<ISavableData> ZoneEntity::GetDataToSave() {
    auto data = std::make_unique<ZoneSaveData>();
    data->InstanceID = _ctx.ZoneConfigData->InstanceID;
    data->Unlocked = !_locked->Value();
    data->CoinsToUnlock = _coinsToUnlock->Value();
    return data;
}

void ZoneEntity::OnDispose() {
    if (ZoneView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren
