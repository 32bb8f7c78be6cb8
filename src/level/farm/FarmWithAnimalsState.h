#pragma once

#include <cstdint>

#include "framework/EngineServices.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/IEntityState.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "content/FarmConfigData.h"
#include "content/FarmSettings.h"
#include "content/IPlayer.h"
#include "content/ReceivedResourcesInfo.h"
#include "level/farm/FarmView.h"

namespace Tidewren {

// A farm with animals: takes every animal of its kind and, once no animal
// has arrived for AnimalReceivingDelay seconds, every piece of its food from
// a player in the receiving area (the player serves one request a frame, so
// animals go first). Each feeding restarts the wait of
// CrystalGenerateDelayTimer seconds; when it ends the food fed since the last
// batch makes one batch of crystals (CrystalYield) and is used up. A batch of
// 0 is announced too.
class FarmWithAnimalsState final : public Tools::BaseDisposable, public Tools::IEntityState {
public:
    struct Ctx {
        Tools::ReactiveEvent<std::int32_t>* GenerateCrystals;
        Engine::ReactiveProperty<bool>* BuiltWithAnimals;
        Engine::ReactiveProperty<std::int32_t>* AnimalsAmount;
        Tools::IReadOnlyReactiveEvent<IPlayer*>* OnPlayerTriggerInResourceReceivingZone;
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* ReceiveResource;
        const Tidewren::FarmConfigData* FarmConfigData;
        // Empty: the farm has no view and asks for nothing.
        Engine::ComponentHandle<FarmView> Receiver;
        const Tidewren::FarmSettings* FarmSettings;
        const Tools::EngineServices* Services;
    };

    static constexpr double AnimalReceivingDelay = 0.6;

    explicit FarmWithAnimalsState(Ctx ctx);

    void Init() override {}

protected:
    void OnDispose() override;

private:
    void OnPlayerTriggerInResourceReceivingZone(IPlayer* player);
    void RequestAnimal(IPlayer& player);
    void RequestFood(IPlayer& player);
    void Request(IPlayer& player, ResourceType type);
    void ReceiveResource(const ReceivedResourcesInfo& info);
    void ReceiveAnimal(std::int32_t amount);
    void ReceiveFood(std::int32_t amount);
    Engine::Subscription AnimalReceivingTimer();
    Engine::Subscription GenerateCrystalsTimer();
    void OnAnimalReceivingComplete() { _animalReceivingProcess = false; }
    void OnGeneratingCrystalsComplete();
    void GenerateCrystals();

    Ctx _ctx;
    bool _animalReceivingProcess = false;
    Engine::Subscription _animalReceivingTimer;
    std::int32_t _accumulatedFoodAmount = 0;
    Engine::Subscription _generatingCrystalsTimer;
};

}  // namespace Tidewren
