#pragma once

#include <cstdint>
#include <memory>

#include "ads/AdsPM.h"
#include "framework/BaseDisposable.h"

namespace Tidewren {

// The level's advertising, made at the end of the level's build: its policy
// starts the ad network, shows the banner and runs the interstitials and
// rewarded videos for as long as the level lives.
class AdsEntity final : public Tools::BaseDisposable {
public:
    using Ctx = AdsPM::Ctx;

    explicit AdsEntity(Ctx ctx) : _ctx(std::move(ctx)) { CreatePM(); }

    const AdsPM& PM() const { return *_pm; }

private:
    void CreatePM() { _pm = AddForDisposal<AdsPM>(_ctx); }

    Ctx _ctx;
    AdsPM* _pm = nullptr;
};

}  // namespace Tidewren
