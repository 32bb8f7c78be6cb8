/*
 * Forwards trigger contacts and handed-over resources to the events given in SetCtx, and drops
 * both until then.
 */
#include "level/trader/TraderView.h"

#include "engine/scene/SceneObject.h"

namespace Tidewren {

void TraderView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    _bound = true;
}

glm::vec3 TraderView::GetReceiverPosition() const { return Object().Position(); }

void TraderView::ReceiveResource(ResourceType resourceType, int amount) {
    if (_bound) _ctx.ReceiveResource->Invoke({resourceType, amount});
}

void TraderView::OnTriggerStay(Engine::SceneObject& other) {
    if (!_bound) return;
    // Other objects can enter the trigger too; those without an IPlayer component are passed over.
    if (auto* player = other.GetComponent<IPlayer>()) _ctx.OnPlayerTrigger->Invoke(player);
}

void RegisterTraderView(Engine::ComponentRegistry& registry) {
    Engine::RegisterWithoutParameters<TraderView>(registry, "TraderView");
}

}  // namespace Tidewren
