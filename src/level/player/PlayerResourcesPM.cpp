/*
 * Keeps the player's purse: it turns swamped, traded, rewarded and picked-up resources into
 * credits, and hands resources out to receivers that ask for them. Swamped and traded amounts wait
 * in batches, while the other credits are booked at once; all of them end in Credit, which guards
 * the range of the count. A request passes the checks in OnResourceRequest before GiveResource
 * moves anything. Hand-overs to the same receiver grow in size and speed, and that ramp lives in
 * the _current fields until ResetResourceReceiver starts it again.
 */
#include "level/player/PlayerResourcesPM.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/SceneObject.h"
#include "content/ResourceTypeParser.h"
#include "level/player/PlayerView.h"

namespace Tidewren {

// The two batches wait their own delays and keep separate sums, so the same type swamped and
// traded at one time is paid as two credits with two pop-ups.
PlayerResourcesPM::PlayerResourcesPM(Ctx ctx)
    : _ctx(std::move(ctx)),
      _swampedCredits(*_ctx.Services->Scheduler, SwampedCreditDelay,
                      [this](ResourceType type, std::int32_t amount) { CreditWithPopup(type, amount); }),
      _tradedCredits(*_ctx.Services->Scheduler, TradedCreditDelay,
                     [this](ResourceType type, std::int32_t amount) { CreditWithPopup(type, amount); }) {
    ResetResourceReceiver();
    AddForDisposal(_ctx.OnResourceTraded->SubscribeWithSkip(
        [this](const ReceivedResourcesInfo& info) { _tradedCredits.Add(info.ResourceType, info.Amount); }));
    AddForDisposal(_ctx.OnResourceRewarded->SubscribeWithSkip(
        [this](const ReceivedResourcesInfo& info) { CreditWithPopup(info.ResourceType, info.Amount); }));
    AddForDisposal(_ctx.OnResourceSwamped->SubscribeWithSkip([this](const ResourceType& type) { OnResourceSwamped(type); }));
    AddForDisposal(_ctx.OnResourceRequest->SubscribeWithSkip(
        [this](const ResourceRequestInfo& request) { OnResourceRequest(request); }));
    // Reopens the purse for the next frame. Without this, the first request to pass the purse
    // check would block every later one.
    AddForDisposal(_ctx.Services->Scheduler->EndOfFrame([this] { _resourceRequestReceivedInThisFrame = false; }));
    AddForDisposal(_ctx.OnPickableResourceTrigger->SubscribeWithSkip(
        [this](IPickableResource* const& pickable) { PickUpResource(pickable); }));
}

// Credits not yet paid are lost with the purse, as the drop timer is.
void PlayerResourcesPM::OnDispose() {
    // These timers call back into this object, so they must not outlive it.
    _dropCurrentResourceReceiverTimer.Dispose();
    _swampedCredits.Clear();
    _tradedCredits.Clear();
}

void PlayerResourcesPM::BindView(PlayerView* playerView) {
    // A null view gives an empty handle: resources are still handed over, but without a flight.
    _view = playerView ? playerView->Object().HandleOf(*playerView) : Engine::ComponentHandle<PlayerView>();
}

void PlayerResourcesPM::OnResourceRequest(const ResourceRequestInfo& request) {
    if (IsDisposed() || _resourceRequestReceivedInThisFrame) return;
    if (request.ResourceType == ResourceType::None) {
        _ctx.Services->Log->Error("Requested resource is none");
        return;
    }
    const std::int32_t* held = _ctx.ResourcesAmount->TryGet(request.ResourceType);
    // Checked before the frame is marked as used, so a request for something the player lacks does
    // not stop another receiver's request in the same frame.
    if (held == nullptr || *held <= 0) return;
    _resourceRequestReceivedInThisFrame = true;
    // A new receiver or another type starts the ramp again. The reset also forgets the last
    // hand-over time, so the newcomer is served at once instead of waiting out the interval.
    if (request.ResourceReceiver != _currentResourceReceiver ||
        request.ResourceType != _currentReceivingResourceType) {
        ResetResourceReceiver();
    }
    const Engine::Ticks now = _ctx.Services->Scheduler->Time().RealTime;
    // With an interval of 0.5 s and a hand-over at 10.0 s, a request at 10.3 s is refused and one
    // at 10.5 s is served. A refused request has still used up its frame.
    if (_lastReceivedResourceTime &&
        now < *_lastReceivedResourceTime + Engine::SecondsToTicks(ResourceReceiverInterval())) {
        return;
    }
    GiveResource(request);
}

void PlayerResourcesPM::GiveResource(const ResourceRequestInfo& request) {
    _currentResourceReceiver = request.ResourceReceiver;
    _currentReceivingResourceType = request.ResourceType;
    // Each hand-over restarts this timer. When two intervals pass without one, the receiver is
    // forgotten, and its next request no longer matches and begins a new ramp. The interval is
    // read before the speed-up below, so it is the one that led to this hand-over.
    _dropCurrentResourceReceiverTimer =
        _ctx.Services->Scheduler->After(2.0 * ResourceReceiverInterval(), [this] { _currentResourceReceiver = nullptr; });
    // Raised before the portion is worked out, so even the first hand-over includes one increase:
    // with an increase of 0.5 and a large MaxAmount the sizes run 1.5, 2.0, 2.5 and hand over 1, 2
    // and 2.
    SpeedUpResourceReceiving(request.MaxAmount);
    _lastReceivedResourceTime = _ctx.Services->Scheduler->Time().RealTime;

    const std::int32_t held = _ctx.ResourcesAmount->Get(request.ResourceType).value_or(0);
    // The portion is worked out in double, where every 32-bit count is
    // exact: a float is not above 2^24, and rounded up it would hand over
    // more than is held (or overflow the count). A size that reached
    // MaxAmount (a float that may have rounded it down) stands for MaxAmount
    // itself.
    const double size = _currentResourceReceivingValue >= static_cast<float>(request.MaxAmount)
                            ? static_cast<double>(request.MaxAmount)
                            : static_cast<double>(_currentResourceReceivingValue);
    // The smallest of the three wins: size 2.5, 7 held and MaxAmount 10 give 2.5, so 2 are handed
    // over and 5 remain.
    const double portion = std::min({size, static_cast<double>(held), static_cast<double>(request.MaxAmount)});
    // A size driven below 1 by the content (a negative MaxAmount or
    // increase) hands nothing rather than adding to the purse.
    if (!(portion >= 1.0)) return;
    const auto amount = static_cast<std::int32_t>(portion);  // truncated, so within 1..held
    PlayResourceTransfer(request.ResourceType, request.ReceiverPosition);
    // The purse is lowered before the receiver is told, so code run by ReceiveResource reads the
    // reduced amount.
    _ctx.ResourcesAmount->Set(request.ResourceType, held - amount);
    if (request.ResourceReceiver != nullptr) request.ResourceReceiver->ReceiveResource(request.ResourceType, amount);
}

void PlayerResourcesPM::ResetResourceReceiver() {
    _currentResourceReceiver = nullptr;
    // The size starts at 1, and the speed at the configured minimum.
    _currentResourceReceivingValue = 1.0f;
    _lastReceivedResourceTime.reset();
    _currentResourceReceivingSpeed = _ctx.PlayerConfigData.ResourceReceivingMinSpeed;
}

void PlayerResourcesPM::SpeedUpResourceReceiving(std::int32_t maxAmount) {
    const PlayerConfigData& config = _ctx.PlayerConfigData;
    _currentResourceReceivingSpeed = std::min(_currentResourceReceivingSpeed + config.ResourceReceivingSpeedAcceleration,
                                              config.ResourceReceivingMaxSpeed);
    // The cap can also lower the size: after reaching 8, a request with MaxAmount 3 brings it down
    // to 3, and the ramp goes on from there.
    _currentResourceReceivingValue = std::min(_currentResourceReceivingValue + config.ResourceReceivingAmountIncrease,
                                              static_cast<float>(maxAmount));
}

void PlayerResourcesPM::PlayResourceTransfer(ResourceType type, const glm::vec3& receivingPosition) {
    PlayerView* view = _view.Get();
    // Without flights or a view nothing is played, and OnResourceTransferComplete is not raised
    // for this hand-over.
    if (_ctx.Flights == nullptr || view == nullptr) return;
    _ctx.Flights->Play(type, view->GetPlayerPosition(), receivingPosition, _ctx.PlayerConfigData.ResourceReceivingDuration,
                       _ctx.PlayerConfigData.ResourceReceivingEase, [this, type] {
                           // The flights go before this PM is freed, and their landings with them.
                           if (!IsDisposed()) _ctx.OnResourceTransferComplete->Invoke(type);
                       });
}

void PlayerResourcesPM::OnResourceSwamped(ResourceType type) {
    if (ResourceTypeParser::IsSwampableResource(type)) {
        // Types the purse has no entry for are dropped here, before they start a timer.
        if (_ctx.ResourcesAmount->Contains(type)) _swampedCredits.Add(type, 1);
        return;
    }
    if (type == ResourceType::None || !_ctx.ResourcesAmount->Contains(type)) return;
    // Animals are announced before they are credited, and they are booked at once without a
    // pop-up.
    if (ResourceTypeParser::IsAnimalResource(type)) _ctx.OnAnimalSwamped->Invoke();
    Credit(type, 1);
}

void PlayerResourcesPM::PickUpResource(IPickableResource* pickable) {
    // A null pickable or one already picked up credits nothing.
    if (pickable == nullptr || pickable->WasPickedUp()) return;
    CreditWithPopup(pickable->ResourceType(), 1);
    pickable->OnPickedUp();
}

bool PlayerResourcesPM::Credit(ResourceType type, std::int32_t amount) {
    if (type == ResourceType::None) return false;
    const std::int32_t* held = _ctx.ResourcesAmount->TryGet(type);
    if (held == nullptr) return false;
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    // Added in 64 bits and then held within 0 and the 32-bit maximum: 5 held and -8 credited give
    // 0, and 1 added to 2147483647 leaves it unchanged.
    const std::int64_t sum = std::clamp<std::int64_t>(static_cast<std::int64_t>(*held) + amount, 0, most);
    _ctx.ResourcesAmount->Set(type, static_cast<std::int32_t>(sum));
    return true;
}

// Nothing pops up for nothing (a payment of 0 coins).
void PlayerResourcesPM::CreditWithPopup(ResourceType type, std::int32_t amount) {
    // Credit comes first in the condition, so a type without an entry in the purse shows no pop-up
    // either.
    if (Credit(type, amount) && amount != 0) _ctx.OnResourcesReceived->Invoke({type, amount});
}

}  // namespace Tidewren
