#pragma once

#include "framework/BaseDisposable.h"
#include "framework/IEntityState.h"
#include "content/IInitializable.h"
#include "level/zone/ZoneUnlockedStatePM.h"

namespace Tidewren {

// The state of an open zone. Made at construction for a zone that starts
// open, whose level then calls Initialize to announce it a second time; made
// on payment for a zone opened in play.
class ZoneUnlockedStateEntity final : public Tools::BaseDisposable, public Tools::IEntityState, public IInitializable {
public:
    using Ctx = ZoneUnlockedStatePM::Ctx;

    explicit ZoneUnlockedStateEntity(Ctx ctx) : _ctx(ctx) { CreatePM(); }

    void Init() override { _pm->Init(); }
    void Initialize() override { _pm->Initialize(); }

private:
    void CreatePM() { _pm = AddForDisposal<ZoneUnlockedStatePM>(_ctx); }

    Ctx _ctx;
    ZoneUnlockedStatePM* _pm = nullptr;
};

}  // namespace Tidewren
