/*
 * Builds a zone from its config record and switches it from locked to unlocked. The constructor
 * makes the shared properties and triggers and picks the first state from the config and the save;
 * InitializeAsync then creates the view and, under it, the contents. States, ZonePM and the views
 * are joined by those shared objects rather than by calls to each other. The contents hang from
 * the view's transform, so the view has to exist before any of them. Without it the zone only
 * carries its farms' loaded records into later saves.
 */
#include "level/zone/ZoneEntity.h"

#include <algorithm>
#include <map>
#include <string>

#include "content/ContentProvider.h"
#include "content/ResourceTypeNames.h"
#include "content/ResourceTypeParser.h"
#include "content/ZoneSaveData.h"
#include "level/handover/HandOverSpotView.h"
#include "level/zone/InitializeOrLeaveOut.h"
#include "level/zone/ZoneOpeningView.h"

namespace Tidewren {

// The price is read through _ctx, because ctx has been moved from by then. _coinsToUnlock starts
// at the full price and is the live remainder that the locked state, the view, the pad and the
// save share.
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
    // Paying for the zone ends here: the trigger replaces the locked state with a newly made
    // unlocked one. That one is not put in _initializables, which holds only a state chosen at
    // construction.
    AddForDisposal(_onThisZoneUnlocked->Subscribe([this] { SetState(CreateUnlockedStateEntity()); }));
}

// ZonePM and the view are handed the same _playStartAnim, so the start animation can pass between
// them although ZonePM is built long before there is a view.
void ZoneEntity::CreatePM() {
    AddForDisposal<ZonePM>(ZonePM::Ctx{.OnLevelLoaded = _ctx.OnLevelLoaded,
                                       .Locked = _locked,
                                       .CollectSaveData = _ctx.CollectSaveData,
                                       .OnThisZoneUnlocked = _onThisZoneUnlocked,
                                       .PlayStartAnim = _playStartAnim,
                                       .ZoneConfigData = _ctx.ZoneConfigData,
                                       .Services = _ctx.Services});
}

// The record or the save is enough to open the zone. An unlocked state is also queued for
// Initialize; a locked one is remembered, because it needs the view, which CreateViewAsync makes
// later.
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

// A game without a save, or a save without the list of zones, counts as not unlocked. Otherwise
// the InstanceID decides: with 3 and 7 in the list, zone 7 is open and zone 4 is not.
bool ZoneEntity::UnlockedInSave() const {
    if (_ctx.GameSaveData == nullptr || !_ctx.GameSaveData->UnlockedZonesIDs) return false;
    const auto& ids = *_ctx.GameSaveData->UnlockedZonesIDs;
    return std::find(ids.begin(), ids.end(), _ctx.ZoneConfigData->InstanceID) != ids.end();
}

// Makes a new state at each call and registers it for disposal with the zone; putting it in force
// is left to the caller's SetState.
ZoneUnlockedStateEntity* ZoneEntity::CreateUnlockedStateEntity() {
    return AddForDisposal<ZoneUnlockedStateEntity>(ZoneUnlockedStateEntity::Ctx{
        .Locked = _locked, .ZoneConfigData = _ctx.ZoneConfigData, .OnZoneUnlocked = _ctx.OnZoneUnlocked});
}

// Gets both ends of the payment: the player's trigger and received resources come in, while the
// remaining coins, the receiver's visibility and the unlock trigger are shared with the rest of
// the zone.
ZoneLockedStateEntity* ZoneEntity::CreateLockedStateEntity() {
    return AddForDisposal<ZoneLockedStateEntity>(ZoneLockedStateEntity::Ctx{.Locked = _locked,
                                                                            .CoinsToUnlock = _coinsToUnlock,
                                                                            .OnThisZoneUnlocked = _onThisZoneUnlocked,
                                                                            .CoinsReceiverVisibility =
                                                                                _coinsReceiverVisibility,
                                                                            .OnZoneUnlocked = _ctx.OnZoneUnlocked,
                                                                            .OnPlayerTrigger = _onPlayerTrigger,
                                                                            .ReceiveResource = _receiveResource,
                                                                            .ZoneConfigData = _ctx.ZoneConfigData});
}

// Each part is awaited before the next begins, so contents appear in a fixed order: heaps, farms,
// plants, traders, rewarded items. The loops hold references into the config across these waits,
// and the parts keep pointers to their records, so the config's lists must neither change nor go
// away while the zone lives.
Engine::Task<void> ZoneEntity::InitializeAsync() {
    co_await CreateViewAsync();
    // Every creation step below takes its parent from _view.Get() without a check of its own, so
    // this return is what keeps them from a null view.
    if (_view.Get() == nullptr) {  // nothing to put the contents under
        KeepUnbuiltFarmsSaved();
        co_return;
    }
    co_await CreateHeaps();
    for (const FarmConfigData& farm : _ctx.ZoneConfigData->FarmDatas) co_await CreateFarmAsync(farm);
    for (const PlantConfigData& plant : _ctx.ZoneConfigData->PlantsDatas) co_await CreatePlantAsync(plant);
    for (const TraderConfigData& trader : _ctx.ZoneConfigData->TraderDatas) co_await CreateTraderAsync(trader);
    co_await CreateRewardedItemsAsync();
}

// Chests, then food carts, then zoo cages. A record of any other resource
// makes no object; the content check warns of it too.
Engine::Task<void> ZoneEntity::CreateRewardedItemsAsync() {
    // One pass per kind gives the order by kind whatever the order in the record: an animal, a
    // coin and a food record make the chest first, then the cart, then the cage. Records of the
    // same kind keep their own order.
    const auto& records = _ctx.ZoneConfigData->RewardedItemsDatas;
    for (const RewardedItemConfigData& record : records) {
        if (record.ResourceType == ResourceType::Coin) co_await CreateChestAsync(record);
    }
    for (const RewardedItemConfigData& record : records) {
        if (ResourceTypeParser::IsFoodResource(record.ResourceType)) co_await CreateFoodCartAsync(record);
    }
    for (const RewardedItemConfigData& record : records) {
        if (ResourceTypeParser::IsAnimalResource(record.ResourceType)) co_await CreateZooCageAsync(record);
    }
    // The index in the warning counts from 0 over the whole list, so it points at the record in
    // the config.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const ResourceType type = records[i].ResourceType;
        if (type == ResourceType::Coin || ResourceTypeParser::IsFoodResource(type) ||
            ResourceTypeParser::IsAnimalResource(type)) {
            continue;
        }
        _ctx.Services->Log->Warning("zone " + std::to_string(_ctx.ZoneConfigData->InstanceID) +
                                    ": rewarded item " + std::to_string(i) + " hands out \"" +
                                    std::string(ResourceTypeName(type)) + "\", which no item gives; it makes nothing");
    }
}

// Needs the view. The chest is registered for disposal before it is initialized, but joins _chests
// only afterwards, so the list holds no half-started chest. Its InitializeAsync is awaited
// directly: an exception ends the zone's own InitializeAsync.
Engine::Task<void> ZoneEntity::CreateChestAsync(const RewardedItemConfigData& record) {
    auto* chest = AddForDisposal<ChestEntity>(ChestEntity::Ctx{.OnRewardedAdWatched = _ctx.OnRewardedAdWatched,
                                                               .OnRewardRefused = _ctx.OnRewardRefused,
                                                               .OnResourceRewarded = _ctx.OnResourceRewarded,
                                                               .Content = _ctx.Content,
                                                               .CallRewardedPopup = _ctx.CallRewardedPopup,
                                                               .RewardedConfigData = &record,
                                                               .ParentTransform =
                                                                   &_view.Get()->UnlockedViewTransform(),
                                                               .Services = _ctx.Services});
    co_await chest->InitializeAsync();
    _chests.push_back(chest);
}

// Food carts and zoo cages take the same context, put together here once. It keeps the address of
// the record, so callers must pass an element of the config and not a temporary.
RewardedOfferItemEntity::Ctx ZoneEntity::OfferItemCtx(const RewardedItemConfigData& record) const {
    return {.OnRewardedAdWatched = _ctx.OnRewardedAdWatched,
            .OnResourceRewarded = _ctx.OnResourceRewarded,
            .CallRewardedAd = _ctx.CallRewardedAd,
            .Content = _ctx.Content,
            .ConfigData = &record,
            .ParentTransform = &_view.Get()->UnlockedViewTransform(),
            .Services = _ctx.Services};
}

// Listed after its start-up is complete, like a chest; carts and cages share _offerItems, with the
// carts in front because their pass runs first.
Engine::Task<void> ZoneEntity::CreateFoodCartAsync(const RewardedItemConfigData& record) {
    auto* cart = AddForDisposal<FoodCartEntity>(OfferItemCtx(record));
    co_await cart->InitializeAsync();
    _offerItems.push_back(cart);
}

// An exception from the cage's start-up is not turned into a left-out item here; it passes on to
// the caller.
Engine::Task<void> ZoneEntity::CreateZooCageAsync(const RewardedItemConfigData& record) {
    auto* cage = AddForDisposal<ZooCageEntity>(OfferItemCtx(record));
    co_await cage->InitializeAsync();
    _offerItems.push_back(cage);
}

// Builds the label that the log shows for a refused record: farm 12 of zone 3 gives "zone 3: farm
// 12", followed by the reason. The answer is false for a refused record, and callers then keep the
// object out of their lists; it stays registered for disposal with the zone.
Engine::Task<bool> ZoneEntity::InitializeContentAsync(IAsyncInitializer& content, const char* kind, std::uint64_t id) {
    co_return co_await InitializeOrLeaveOutAsync(*this, content, *_ctx.Services->Log,
                                                 "zone " + std::to_string(_ctx.ZoneConfigData->InstanceID) + ": " +
                                                     kind + " " + std::to_string(id));
}

Engine::Task<void> ZoneEntity::CreateHeaps() {
    for (const HeapConfigData& heap : _ctx.ZoneConfigData->HeapDatas) co_await CreateHeapAsync(heap);
}

Engine::Task<void> ZoneEntity::CreateHeapAsync(const HeapConfigData& heapConfigData) {
    auto* heap = AddForDisposal<HeapEntity>(HeapEntity::Ctx{.PlayerTransform = _ctx.PlayerTransform,
                                                            .OnResourceSwamped = _ctx.OnResourceSwamped,
                                                            .LevelConfigData = _ctx.LevelConfigData,
                                                            .HeapConfigData = &heapConfigData,
                                                            .ParentTransform = &_view.Get()->UnlockedViewTransform(),
                                                            .Content = _ctx.Content,
                                                            .Services = _ctx.Services});
    // A refused heap stops here, before it is listed or offered as a source of save data, so no
    // save asks it for anything.
    if (!co_await InitializeContentAsync(*heap, "heap", heapConfigData.InstanceID)) co_return;
    _heaps.push_back(heap);
    // Heaps are saved through this shared list of providers, to which each one that started is
    // added.
    _ctx.HeapsSaveDataProviders->Add(heap);
}

// Unlike a heap, a farm is not added to a list of providers: it is handed the loaded save and the
// CollectSaveData event itself.
Engine::Task<void> ZoneEntity::CreateFarmAsync(const FarmConfigData& farmConfigData) {
    auto* farm = AddForDisposal<FarmEntity>(FarmEntity::Ctx{.FarmConfigData = &farmConfigData,
                                                            .Content = _ctx.Content,
                                                            .GameSaveData = _ctx.GameSaveData,
                                                            .ParentTransform = &_view.Get()->UnlockedViewTransform(),
                                                            .CollectSaveData = _ctx.CollectSaveData,
                                                            .Crystals = _ctx.Crystals,
                                                            .Services = _ctx.Services});
    // The farm is already registered for disposal at this point; the answer only decides whether
    // it is listed.
    if (co_await InitializeContentAsync(*farm, "farm", farmConfigData.InstanceID)) _farms.push_back(farm);
}

// Handles a refused record as farms do: one bad trader is logged and the next is still created.
Engine::Task<void> ZoneEntity::CreateTraderAsync(const TraderConfigData& traderConfigData) {
    auto* trader = AddForDisposal<TraderEntity>(
        TraderEntity::Ctx{.TraderConfigData = &traderConfigData,
                          .Content = _ctx.Content,
                          .ParentTransform = &_view.Get()->UnlockedViewTransform(),
                          .OnResourceTraded = _ctx.OnResourceTraded,
                          .Services = _ctx.Services});
    if (co_await InitializeContentAsync(*trader, "trader", traderConfigData.InstanceID)) _traders.push_back(trader);
}

// Gets the player's transform and the resource event as a heap does, but is not added to the save
// data providers.
Engine::Task<void> ZoneEntity::CreatePlantAsync(const PlantConfigData& plantConfigData) {
    auto* plant = AddForDisposal<PlantEntity>(PlantEntity::Ctx{.PlayerTransform = _ctx.PlayerTransform,
                                                               .OnResourceSwamped = _ctx.OnResourceSwamped,
                                                               .Content = _ctx.Content,
                                                               .PlantConfigData = &plantConfigData,
                                                               .ParentTransform =
                                                                   &_view.Get()->UnlockedViewTransform(),
                                                               .Services = _ctx.Services});
    if (co_await InitializeContentAsync(*plant, "plant", plantConfigData.InstanceID)) _plants.push_back(plant);
}

// The zone object stands at the record's position, upright whatever its
// template's rotation.
Engine::Task<void> ZoneEntity::CreateViewAsync() {
    const std::string id = std::to_string(_ctx.ZoneConfigData->InstanceID);
    // The quaternion is given with w first, so 1, 0, 0, 0 means no rotation. LogAs and Without
    // supply the zone's words for the log.
    const Tools::Placement placement{.Template = _ctx.ZoneConfigData->prefabRef.Path,
                                     .LocalPosition = _ctx.ZoneConfigData->Position,
                                     .LocalRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                     .Name = "Zone_" + id,
                                     .LogAs = "zone " + id,
                                     .Without = "the zone has no view and no contents"};
    ZoneView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    // Leaves _view empty, which InitializeAsync takes as the sign to create no contents.
    if (view == nullptr) co_return;
    // The view gets the very properties and triggers that the state and ZonePM already hold, so it
    // joins a zone whose state was chosen before it existed.
    view->SetCtx({.Locked = _locked,
                  .CoinsToUnlock = _coinsToUnlock,
                  .CoinsReceiverVisibility = _coinsReceiverVisibility,
                  .PlayStartAnim = _playStartAnim,
                  .ReceiveResource = _receiveResource,
                  .OnPlayerTrigger = _onPlayerTrigger,
                  .ZoneConfigData = _ctx.ZoneConfigData});
    view->Object().AddComponent<ZoneOpeningView>().SetCtx({.OnOpened = _onThisZoneUnlocked,
                                                           .Contents = view->UnlockedViewTransform().Handle(),
                                                           .Services = _ctx.Services});
    // The locked state was made in the constructor, when there was no view to give it. The pointer
    // is null for a zone that started unlocked.
    if (_zoneLockedState != nullptr) _zoneLockedState->BindView(view);
    BindPadSpot(*view);
}

// The ring round the pad lights while the player stands where the zone asks
// for coins, and shows the share of the price paid.
void ZoneEntity::BindPadSpot(const ZoneView& view) {
    const Engine::SceneObject* receiver = view.CoinsReceiver();
    HandOverSpotView* spot = receiver != nullptr ? FindHandOverSpot(*receiver) : nullptr;
    // A view without a coins receiver, or a receiver without a spot, simply gets no ring; the zone
    // works on without it.
    if (spot == nullptr) return;
    // LeftToPay is the live property and Price the fixed config value: at a price of 100 with 25
    // left, 75 have been paid.
    const HandOverSpotView::Ctx spotCtx{.OnPlayerOnSpot = _onPlayerTrigger,
                                        .OnHandOver = _receiveResource,
                                        .LeftToPay = _coinsToUnlock,
                                        .Price = _ctx.ZoneConfigData->CoinsToUnlock,
                                        .Services = _ctx.Services};
    spot->SetCtx(spotCtx);
}

// Farms not built this session write nothing of their own: each save would
// start without them and lose their progress for good. Their records, as
// loaded, go into every save instead, so the progress is there again once
// the template loads. Only the first level after start has a loaded record.
void ZoneEntity::KeepUnbuiltFarmsSaved() {
    if (_ctx.GameSaveData == nullptr || !_ctx.GameSaveData->FarmSaveDatas) return;
    std::map<std::uint64_t, FarmSaveData> loaded;
    // Only farms of this zone that have a loaded record are taken. They are copied, so the
    // subscription below does not depend on the loaded save staying alive.
    for (const FarmConfigData& farm : _ctx.ZoneConfigData->FarmDatas) {
        const auto entry = _ctx.GameSaveData->FarmSaveDatas->find(farm.InstanceID);
        if (entry != _ctx.GameSaveData->FarmSaveDatas->end()) loaded.insert(*entry);
    }
    // With nothing to carry over there is no need to listen to saves at all.
    if (loaded.empty()) return;
    AddForDisposal(_ctx.CollectSaveData->SubscribeWithSkip(
        [loaded = std::move(loaded)](const std::shared_ptr<Tidewren::GameSaveData>& record) {
            if (record == nullptr) return;
            // The map in a save is optional, so it is created when no farm has written to it yet.
            // The insert below leaves an entry that is already there as it is.
            if (!record->FarmSaveDatas) record->FarmSaveDatas.emplace();
            // A farm of the same InstanceID that did write (content the
            // checker refuses) keeps what it wrote.
            for (const auto& entry : loaded) record->FarmSaveDatas->insert(entry);
        }));
}

// Runs the parts queued at construction once. The list is dropped afterwards, so a second call
// returns at the first line and no part is initialized twice.
void ZoneEntity::Initialize() {
    if (!_initializables) return;
    for (IInitializable* part : *_initializables) part->Initialize();
    _initializables.reset();
}

// Reads the state at the moment of the call and hands a new object to the caller. CoinsToUnlock is
// what is still to be paid, not the price: after 30 of 100 coins it is 70.
std::unique_ptr<ISavableData> ZoneEntity::GetDataToSave() {
    auto data = std::make_unique<ZoneSaveData>();
    data->InstanceID = _ctx.ZoneConfigData->InstanceID;
    data->Unlocked = !_locked->Value();
    data->CoinsToUnlock = _coinsToUnlock->Value();
    return data;
}

// The zone object made by CreateViewAsync is held by _view, so it is destroyed here explicitly.
void ZoneEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren
