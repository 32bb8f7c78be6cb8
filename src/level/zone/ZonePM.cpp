/*
 * Links one zone to level-wide signals: level loading, save collection and its own unlocking.
 */
#include "level/zone/ZonePM.h"

namespace Tidewren {

ZonePM::ZonePM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.OnLevelLoaded->Subscribe([this] { _ctx.PlayStartAnim->Invoke(); }));
    AddForDisposal(_ctx.CollectSaveData->SubscribeWithSkip(
        [this](const std::shared_ptr<GameSaveData>& data) { CollectSaveData(data); }));
    AddForDisposal(_ctx.OnThisZoneUnlocked->Subscribe([this] {
        if (_ctx.Services->Haptics != nullptr) _ctx.Services->Haptics->HeavyImpact();
    }));
}

void ZonePM::CollectSaveData(const std::shared_ptr<GameSaveData>& gameSaveData) {
    if (gameSaveData == nullptr || _ctx.Locked->Value()) return;
    // The list is optional, so the first open zone to find it absent creates it; later ones
    // append, which keeps the entries already there.
    if (!gameSaveData->UnlockedZonesIDs) gameSaveData->UnlockedZonesIDs.emplace();
    gameSaveData->UnlockedZonesIDs->push_back(_ctx.ZoneConfigData->InstanceID);
}

}  // namespace Tidewren
