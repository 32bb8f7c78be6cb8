#pragma once

#include "framework/BaseDisposable.h"
#include "framework/IEntityState.h"
#include "level/zone/ZoneLockedStatePM.h"

namespace Tidewren {

// The state of a closed zone; its model does the work (see ZoneLockedStatePM).
class ZoneLockedStateEntity final : public Tools::BaseDisposable, public Tools::IEntityState {
public:
    using Ctx = ZoneLockedStatePM::Ctx;

    explicit ZoneLockedStateEntity(Ctx ctx) : _ctx(ctx) { CreatePM(); }

    void Init() override { _pm->Init(); }
    void BindView(ZoneView* view) { _pm->BindView(view); }
    bool IsNeighborZone(const ZoneConfigData* zone) const { return _pm->IsNeighborZone(zone); }

private:
    void CreatePM() { _pm = AddForDisposal<ZoneLockedStatePM>(_ctx); }

    Ctx _ctx;
    ZoneLockedStatePM* _pm = nullptr;
};

}  // namespace Tidewren
