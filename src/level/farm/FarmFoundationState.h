#pragma once

#include <cstdint>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/IEntityState.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/IPlayer.h"
#include "content/ReceivedResourcesInfo.h"
#include "level/farm/FarmView.h"

namespace Tidewren {

// A farm not built yet. While the player stands anywhere in the farm's
// trigger it asks for the blocks still missing (never more); each block
// hand-over counts down, and the one that brings the count to 0 or below
// builds the farm. Other resources are ignored. Blocks paid are not saved:
// after a reload the foundation asks for its whole cost again.
class FarmFoundationState final : public Tools::BaseDisposable, public Tools::IEntityState {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<IPlayer*>* OnPlayerTrigger;
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* ReceiveResource;
        Engine::ReactiveProperty<std::int32_t>* BlockToBuildLeft;
        Tools::ReactiveTrigger* SetBuiltState;
        // Empty: the farm has no view and asks for nothing.
        Engine::ComponentHandle<FarmView> Receiver;
    };

    explicit FarmFoundationState(Ctx ctx);

    void Init() override {}

private:
    void ReceiveResource(const ReceivedResourcesInfo& info);
    void OnPlayerTrigger(IPlayer* player);
    void RequestBlocks(IPlayer& player);

    Ctx _ctx;
};

}  // namespace Tidewren
