#pragma once

#include <cstdint>
#include <optional>

#include "framework/EngineServices.h"
#include "engine/core/ILog.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/IPickableResource.h"
#include "content/PlayerConfigData.h"
#include "content/ReceivedResourcesInfo.h"
#include "content/ResourceRequestInfo.h"
#include "level/player/BatchedCredits.h"
#include "level/player/ResourceFlights.h"

namespace Tidewren {

class PlayerView;

// The player's purse: credits the game-wide amounts with everything the
// player collects, and answers receivers' requests one hand-over at a time,
// faster the longer the player stays at the same receiver.
//
// Requests: one accepted per rendered frame (the first asker wins; a request
// for a type the player does not hold is refused and does not count). A new
// receiver or type restarts the pace at the minimum speed with an immediate
// hand-over; each hand-over adds the acceleration to the speed (up to the
// maximum) and the increase to the size (up to the request's MaxAmount), and
// the pace is forgotten two intervals after the last hand-over. A hand-over
// gives the truncated smallest of size, held amount and MaxAmount, nothing
// when that is not positive, so amounts never go below 0. Pace runs on real
// time. The token's flight is only shown (it needs the view and a template).
//
// Credits: swamped blocks and food are summed per type and credited 0.2 s
// after a type's last piece (one pop-up each); trader payments likewise after
// 0.4 s; an animal counts at once (with the reveal, no pop-up); a reward at
// once with a pop-up; a loose resource once, however many contacts report
// it. None, and types without an amount, credit nothing. Amounts saturate at
// the largest 32-bit value.
class PlayerResourcesPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* OnResourceTraded;
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* OnResourceRewarded;
        Tools::IReadOnlyReactiveEvent<ResourceType>* OnResourceSwamped;
        Tools::IReadOnlyReactiveEvent<ResourceRequestInfo>* OnResourceRequest;
        Tools::IReadOnlyReactiveEvent<IPickableResource*>* OnPickableResourceTrigger;
        Tools::ReactiveEvent<ResourceType>* OnResourceTransferComplete;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* OnResourcesReceived;
        Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourcesAmount;
        Tools::ReactiveTrigger* OnAnimalSwamped;
        Tidewren::PlayerConfigData PlayerConfigData;
        // Null: hand-overs fly nothing.
        ResourceFlights* Flights;
        const Tools::EngineServices* Services;
    };

    static constexpr double SwampedCreditDelay = 0.2;
    static constexpr double TradedCreditDelay = 0.4;

    explicit PlayerResourcesPM(Ctx ctx);

    // The view the tokens fly from; without one nothing flies.
    void BindView(PlayerView* playerView);

    // Hand-overs per second now, and the size of the next one.
    float ReceivingSpeed() const { return _currentResourceReceivingSpeed; }
    float ReceivingValue() const { return _currentResourceReceivingValue; }
    bool HasCurrentReceiver() const { return _currentResourceReceiver != nullptr; }

protected:
    void OnDispose() override;

private:
    void OnResourceRequest(const ResourceRequestInfo& request);
    void GiveResource(const ResourceRequestInfo& request);
    void ResetResourceReceiver();
    void SpeedUpResourceReceiving(std::int32_t maxAmount);
    double ResourceReceiverInterval() const { return 1.0 / _currentResourceReceivingSpeed; }
    void PlayResourceTransfer(ResourceType type, const glm::vec3& receivingPosition);
    void OnResourceSwamped(ResourceType type);
    void PickUpResource(IPickableResource* pickable);
    // Adds to the amount of `type` if it has one; false when it has none.
    bool Credit(ResourceType type, std::int32_t amount);
    void CreditWithPopup(ResourceType type, std::int32_t amount);

    Ctx _ctx;
    const IResourceReceiver* _currentResourceReceiver = nullptr;
    ResourceType _currentReceivingResourceType = ResourceType::None;
    float _currentResourceReceivingSpeed = 1.0f;
    float _currentResourceReceivingValue = 1.0f;
    std::optional<Engine::Ticks> _lastReceivedResourceTime;
    bool _resourceRequestReceivedInThisFrame = false;
    Engine::ComponentHandle<PlayerView> _view;
    BatchedCredits _swampedCredits;
    BatchedCredits _tradedCredits;
    Engine::Subscription _dropCurrentResourceReceiverTimer;
};

}  // namespace Tidewren
