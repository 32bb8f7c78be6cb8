#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "framework/ReactiveEvent.h"
#include "content/IPlayer.h"
#include "content/IResourceReceiver.h"
#include "content/ReceivedResourcesInfo.h"

namespace Tidewren {

// The root of a trader's template: a stall with a trigger collider on the
// root where the player stands to sell. It reports the player on every
// physics step the player stays in the trigger, and passes on whatever the
// player hands it.
class TraderView final : public Engine::Component, public IResourceReceiver {
public:
    struct Ctx {
        Tools::ReactiveEvent<IPlayer*>* OnPlayerTrigger;
        Tools::ReactiveEvent<ReceivedResourcesInfo>* ReceiveResource;
    };

    TraderView() { ListenForTriggerStay(); }

    void SetCtx(const Ctx& ctx);

    // The trader's own world position: where the handed crystals fly.
    glm::vec3 GetReceiverPosition() const override;
    void ReceiveResource(ResourceType resourceType, int amount) override;

protected:
    void OnTriggerStay(Engine::SceneObject& other) override;

private:
    Ctx _ctx{};
    bool _bound = false;
};

// "TraderView" (no parameters).
void RegisterTraderView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
