/*
 * Takes one farm through its states by owning the values and events that the view and the states
 * share. Both sides get the same pointers, so a value set by a state reaches the view without a
 * call between them. A state that is finished invokes a trigger, and this class then puts the next
 * state in place. InitializeAsync makes the view, applies the save and picks the first state, in
 * that order. Saving reads the shared values alone and does not ask which state is active.
 */
#include "level/farm/FarmEntity.h"

#include <algorithm>
#include <string>

#include "content/ContentProvider.h"
#include "level/farm/FarmBuiltState.h"
#include "level/farm/FarmFoundationState.h"
#include "level/farm/FarmWithAnimalsState.h"
#include "level/handover/HandOverSpotView.h"

namespace Tidewren {

// _ctx must stay declared before the properties in the class: members are initialized in
// declaration order, and the price in _blocksToBuildLeft is read from _ctx, since the ctx
// parameter has been moved from by then.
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
    // States do not create their successors. They invoke these triggers, which are subscribed
    // before any state exists, so that even a state's first invocation finds a listener.
    AddForDisposal(_setBuiltState->Subscribe([this] { SetBuiltState(); }));
    AddForDisposal(_setBuiltWithAnimalsState->Subscribe([this] { SetBuiltWithAnimalsState(); }));
    AddForDisposal(_ctx.CollectSaveData->SubscribeWithSkip(
        [this](const std::shared_ptr<Tidewren::GameSaveData>& data) { CollectSaveData(data); }));
}

// The order matters. The states copy the view's handle when they are made, so a state set before
// the view exists would hold an empty receiver and ask for nothing. The save must be read before
// SetInitialState, which decides from the values ParseSaveData leaves behind.
Engine::Task<void> FarmEntity::InitializeAsync() {
    co_await CreateViewAsync();
    if (_ctx.GameSaveData != nullptr)
        ParseSaveData(*_ctx.GameSaveData);
    SetInitialState();
}

Engine::Task<void> FarmEntity::CreateViewAsync() {
    const FarmConfigData& config = *_ctx.FarmConfigData;
    const AssetRef* prefab = _ctx.Content->Farms.GetFarmPrefabByAnimalType(config.AnimalType);
    const std::string id = std::to_string(config.InstanceID);
    const Tools::Placement placement{.Template = prefab != nullptr ? prefab->Path : "",
                                     .Parent = Tools::Under(_ctx.ParentTransform),
                                     .LocalPosition = config.LocalPosition,
                                     .Name = "Farm_" + id,
                                     .LogAs = "farm " + id,
                                     .Without = "the farm has no view"};
    FarmView* view = co_await _view.CreateAsync(*this, *_ctx.Services, placement);
    // Without a view only the wiring is skipped; InitializeAsync goes on to read the save and set
    // a state.
    if (view == nullptr)
        co_return;
    view->SetCtx({.OnPlayerTriggerInResourceReceivingZone = _onPlayerTriggerInResourceReceivingZone,
                  .OnPlayerTrigger = _onPlayerTrigger,
                  .ReceiveResource = _receiveResource,
                  .AnimalsAmount = _animalsAmount,
                  .BuiltWithAnimals = _builtWithAnimals,
                  .Built = _built,
                  .BlocksToBuildLeft = _blocksToBuildLeft,
                  .GenerateCrystals = _generateCrystals,
                  .Content = _ctx.Content,
                  .FarmConfigData = _ctx.FarmConfigData,
                  .Crystals = _ctx.Crystals,
                  .Services = _ctx.Services});
    BindHandOverSpot(*view);
}

// The marked strip in front of the farm lights where animals and food are
// taken; it fills with every hand-over, the foundation's blocks included.
void FarmEntity::BindHandOverSpot(const FarmView& view) {
    HandOverSpotView* spot = FindHandOverSpot(view.Object());
    if (spot == nullptr)
        return;
    const HandOverSpotView::Ctx spotCtx{.OnPlayerOnSpot = _onPlayerTriggerInResourceReceivingZone,
                                        .OnHandOver = _receiveResource,
                                        .LeftToPay = nullptr,
                                        .Price = 0,
                                        .Services = _ctx.Services};
    spot->SetCtx(spotCtx);
}

// A count below 0 is read as none; a farm saved with animals is built,
// whatever its Built flag says.
void FarmEntity::ParseSaveData(const Tidewren::GameSaveData& gameSaveData) {
    // With no farm data, or no entry for this farm, the constructor's values stand: not built, no
    // animals, the full BlocksCost left to pay.
    if (!gameSaveData.FarmSaveDatas)
        return;
    const auto entry = gameSaveData.FarmSaveDatas->find(_ctx.FarmConfigData->InstanceID);
    if (entry == gameSaveData.FarmSaveDatas->end())
        return;
    // A saved count of -3 becomes 0, and the Built flag alone then decides. A count of 4 with
    // Built false gives a built farm with 4 animals.
    const std::int32_t animals = std::max<std::int32_t>(entry->second.CollectedAnimalsAmount, 0);
    _built->SetValue(entry->second.Built || animals > 0);
    _animalsAmount->SetValue(animals);
}

void FarmEntity::SetInitialState() {
    // Animals are checked first because a stocked farm also has _built true. Tested the other way
    // round, it would start in FarmBuiltState, whose constructor sets the animal count to 0 and so
    // would wipe the saved animals.
    if (_animalsAmount->Value() > 0) {
        SetBuiltWithAnimalsState();
    } else if (_built->Value()) {
        SetBuiltState();
    } else {
        SetFoundationState();
    }
}

void FarmEntity::SetFoundationState() {
    SetState(AddForDisposal<FarmFoundationState>(FarmFoundationState::Ctx{.OnPlayerTrigger = _onPlayerTrigger,
                                                                          .ReceiveResource = _receiveResource,
                                                                          .BlockToBuildLeft = _blocksToBuildLeft,
                                                                          .SetBuiltState = _setBuiltState,
                                                                          .Receiver = _view.Handle()}));
}

void FarmEntity::SetBuiltState() {
    SetState(AddForDisposal<FarmBuiltState>(
        FarmBuiltState::Ctx{.SetBuiltWithAnimalsState = _setBuiltWithAnimalsState,
                            .Built = _built,
                            .AnimalsAmount = _animalsAmount,
                            .OnPlayerTriggerInResourceReceivingZone = _onPlayerTriggerInResourceReceivingZone,
                            .ReceiveResource = _receiveResource,
                            .FarmConfigData = _ctx.FarmConfigData,
                            .Receiver = _view.Handle(),
                            .Services = _ctx.Services}));
}

void FarmEntity::SetBuiltWithAnimalsState() {
    // Reached in two ways: through the trigger, after FarmBuiltState has set the count to 0, or
    // straight from a save, with the saved count already in _animalsAmount. _built is not passed
    // on, so it must be true before this point; FarmBuiltState and ParseSaveData both see to that.
    SetState(AddForDisposal<FarmWithAnimalsState>(
        FarmWithAnimalsState::Ctx{.GenerateCrystals = _generateCrystals,
                                  .BuiltWithAnimals = _builtWithAnimals,
                                  .AnimalsAmount = _animalsAmount,
                                  .OnPlayerTriggerInResourceReceivingZone = _onPlayerTriggerInResourceReceivingZone,
                                  .ReceiveResource = _receiveResource,
                                  .FarmConfigData = _ctx.FarmConfigData,
                                  .Receiver = _view.Handle(),
                                  .FarmSettings = &_ctx.Content->Settings.FarmSettings,
                                  .Services = _ctx.Services}));
}

// Two farms of one InstanceID (content the checker refuses) must not stop
// the rest of the save: the later one replaces the earlier, with a warning.
void FarmEntity::CollectSaveData(const std::shared_ptr<Tidewren::GameSaveData>& gameSaveData) {
    if (gameSaveData == nullptr)
        return;
    // The map is optional and may not exist yet; it is created only when absent, so entries
    // already collected from other farms are kept.
    if (!gameSaveData->FarmSaveDatas)
        gameSaveData->FarmSaveDatas.emplace();
    const std::uint64_t id = _ctx.FarmConfigData->InstanceID;
    // Blocks already paid are not part of what is written here, nor does ParseSaveData read them,
    // so a foundation begins from the full BlocksCost after loading.
    const FarmSaveData entry{.Built = _built->Value(), .CollectedAnimalsAmount = _animalsAmount->Value()};
    const auto [at, added] = gameSaveData->FarmSaveDatas->insert_or_assign(id, entry);
    if (!added) {
        _ctx.Services->Log->Warning("farm " + std::to_string(id) +
                          ": another farm was already saved under this InstanceID; this one replaces it");
    }
}

// The view is the one thing made here without AddForDisposal, so it is destroyed explicitly.
void FarmEntity::OnDispose() { _view.Destroy(); }

}  // namespace Tidewren
