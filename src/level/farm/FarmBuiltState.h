#pragma once

#include <cstdint>

#include "framework/EngineServices.h"
#include "engine/haptics/IHaptics.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/IEntityState.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/FarmConfigData.h"
#include "content/IPlayer.h"
#include "content/ReceivedResourcesInfo.h"
#include "level/farm/FarmView.h"

namespace Tidewren {

// A built farm waiting for its first animals. It knocks (a heavy haptic) as
// it starts, also when restored from the save, asks for nothing for
// ReceivingDelay seconds, then asks a player in the receiving area for every
// animal of its kind. The first hand-over of its kind stocks the farm; the
// stocked state, made during that hand-over's delivery, counts it.
class FarmBuiltState final : public Tools::BaseDisposable, public Tools::IEntityState {
public:
    struct Ctx {
        Tools::ReactiveTrigger* SetBuiltWithAnimalsState;
        Engine::ReactiveProperty<bool>* Built;
        Engine::ReactiveProperty<std::int32_t>* AnimalsAmount;
        Tools::IReadOnlyReactiveEvent<IPlayer*>* OnPlayerTriggerInResourceReceivingZone;
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* ReceiveResource;
        const Tidewren::FarmConfigData* FarmConfigData;
        // Empty: the farm has no view and asks for nothing.
        Engine::ComponentHandle<FarmView> Receiver;
        // Without Haptics: no pulses.
        const Tools::EngineServices* Services;
    };

    static constexpr double ReceivingDelay = 0.6;

    explicit FarmBuiltState(Ctx ctx);

    void Init() override {}

protected:
    void OnDispose() override { _receivingDelay.Dispose(); }

private:
    void SubscribeOnPlayerTriggerAfterDelay(double delay);
    void OnPlayerTriggerInResourceReceivingZone(IPlayer* player);
    void RequestAnimal(IPlayer& player);
    void ReceiveResource(const ReceivedResourcesInfo& info);
    void ReceiveAnimal();
    void PlayBuiltFarmVibration();

    Ctx _ctx;
    Engine::Subscription _receivingDelay;
};

}  // namespace Tidewren
