/*
 * Collects animals and food for a farm and turns the food into crystals after a pause in feeding.
 * Contacts in the receiving area become requests, and the deliveries come back through one event
 * and are sorted by type. Two restartable timers link the steps: one holds back food requests
 * after animals arrive, the other closes a feeding and announces its yield.
 */
#include "level/farm/FarmWithAnimalsState.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/ResourceRequestInfo.h"
#include "level/farm/FarmCrystalYield.h"

namespace Tidewren {
namespace {

// Sums that would pass the largest 32-bit value stay there.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is formed in 64 bits, where two 32-bit values cannot overflow, and clamped only
    // then: 2147483647 + 1 stays 2147483647.
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t least = std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(static_cast<std::int64_t>(a) + b, least, most));
}

// Authored seconds are single precision; read to the microsecond, 0.1
// waits 0.1 s rather than the float's 0.100000001 s.
double Seconds(float authored) {
    return std::round(static_cast<double>(authored) * 1e6) / 1e6;
}

}  // namespace

FarmWithAnimalsState::FarmWithAnimalsState(Ctx ctx) : _ctx(std::move(ctx)) {
    // The flag goes up before this state can raise AnimalsAmount, so a view bound to the same
    // properties has its animals part switched on before new models are revealed.
    _ctx.BuiltWithAnimals->SetValue(true);
    AddForDisposal(_ctx.OnPlayerTriggerInResourceReceivingZone->SubscribeWithSkip(
        [this](IPlayer* const& player) { OnPlayerTriggerInResourceReceivingZone(player); }));
    AddForDisposal(_ctx.ReceiveResource->SubscribeWithSkip(
        [this](const ReceivedResourcesInfo& info) { ReceiveResource(info); }));
}

void FarmWithAnimalsState::OnDispose() {
    // Both timer callbacks capture this, so neither may stay pending once the state is gone.
    _animalReceivingTimer.Dispose();
    _generatingCrystalsTimer.Dispose();
}

void FarmWithAnimalsState::OnPlayerTriggerInResourceReceivingZone(IPlayer* player) {
    if (player == nullptr)
        return;
    RequestAnimal(*player);
    if (!_animalReceivingProcess)
        RequestFood(*player);
}

void FarmWithAnimalsState::RequestAnimal(IPlayer& player) {
    Request(player, _ctx.FarmConfigData->AnimalType);
}

void FarmWithAnimalsState::RequestFood(IPlayer& player) {
    Request(player, _ctx.FarmConfigData->FoodType);
}

void FarmWithAnimalsState::Request(IPlayer& player, ResourceType type) {
    FarmView* view = _ctx.Receiver.Get();
    if (view == nullptr)
        return;
    player.RequestResource({view, type, ResourceRequestInfo::UnlimitedAmount, view->GetReceiverPosition()});
}

void FarmWithAnimalsState::ReceiveResource(const ReceivedResourcesInfo& info) {
    if (info.ResourceType == _ctx.FarmConfigData->AnimalType) {
        ReceiveAnimal(info.Amount);
    } else if (info.ResourceType == _ctx.FarmConfigData->FoodType) {
        ReceiveFood(info.Amount);
    }
}

void FarmWithAnimalsState::ReceiveAnimal(std::int32_t amount) {
    _ctx.AnimalsAmount->SetValue(SaturatingAdd(_ctx.AnimalsAmount->Value(), amount));
    _animalReceivingProcess = true;
    // Each arrival starts the wait afresh: animals at 0 s and 0.4 s hold food requests back until
    // 1.0 s, not 0.6 s.
    _animalReceivingTimer = AnimalReceivingTimer();
}

void FarmWithAnimalsState::ReceiveFood(std::int32_t amount) {
    // Food adds up while the wait restarts. With a delay of 2 s, 3 pieces at 0 s and 2 at 1 s make
    // one batch from 5 pieces at 3 s.
    _accumulatedFoodAmount = SaturatingAdd(_accumulatedFoodAmount, amount);
    _generatingCrystalsTimer = GenerateCrystalsTimer();
}

// Assigning the new timer over the running one ends the running one.
Engine::Subscription FarmWithAnimalsState::AnimalReceivingTimer() {
    _animalReceivingTimer.Dispose();
    return _ctx.Services->Scheduler->After(AnimalReceivingDelay, [this] { OnAnimalReceivingComplete(); });
}

Engine::Subscription FarmWithAnimalsState::GenerateCrystalsTimer() {
    _generatingCrystalsTimer.Dispose();
    return _ctx.Services->Scheduler->After(Seconds(_ctx.FarmSettings->CrystalGenerateDelayTimer),
                                 [this] { OnGeneratingCrystalsComplete(); });
}

void FarmWithAnimalsState::OnGeneratingCrystalsComplete() {
    // The yield is computed from the accumulated food, so the reset has to follow; the other way
    // round each batch would count no food.
    GenerateCrystals();
    _accumulatedFoodAmount = 0;
}

void FarmWithAnimalsState::GenerateCrystals() {
    const FarmSettings& settings = *_ctx.FarmSettings;
    // The animal count is read when the wait ends, not when the food arrives, so animals that join
    // during the wait count for the whole batch.
    _ctx.GenerateCrystals->Invoke(CrystalYield(
        settings.AnimalCrystalCoef(_ctx.FarmConfigData->AnimalType), _ctx.AnimalsAmount->Value(),
        _accumulatedFoodAmount, settings.CrystalGeneratingCoef, _ctx.FarmConfigData->MaxCrystalsAmount));
}

}  // namespace Tidewren
