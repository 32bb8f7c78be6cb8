#include "level/ship/ShipView.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "content/IPlayer.h"

namespace Tidewren {

void ShipView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    Engine::SceneObject* view = Object().Find(_settings.View);
    _view = view ? view->Handle() : Engine::ObjectHandle();
    Object().TieToLifetime(_ctx.ShowShip->Subscribe([this] { ActivateView(); }));
    if (view != nullptr) view->SetActive(false);
}

void ShipView::ActivateView() {
    if (Engine::SceneObject* view = _view.Get()) view->SetActive(true);
}

bool ShipView::IsShown() const {
    const Engine::SceneObject* view = _view.Get();
    return view != nullptr && view->IsActiveInHierarchy();
}

void ShipView::OnPlayerEntered() {
    if (_ctx.OnPlayerApproachedShip != nullptr) _ctx.OnPlayerApproachedShip->Invoke();
}

void ShipTrigger::OnTriggerEnter(Engine::SceneObject& other) {
    if (other.GetComponent<IPlayer>() == nullptr) return;
    for (Engine::SceneObject* at = &Object(); at != nullptr; at = at->Parent()) {
        if (auto* ship = at->GetComponent<ShipView>()) {
            ship->OnPlayerEntered();
            return;
        }
    }
}

void RegisterShipViews(Engine::ComponentRegistry& registry) {
    const auto read = [](const nlohmann::ordered_json& parameters) {
        Engine::ParameterReader reader(parameters);
        ShipView::Settings settings;
        reader.String("view", settings.View);
        reader.RefuseUnknown();
        return settings;
    };
    registry.Register(
        "ShipView",
        [read](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<ShipView>(read(parameters));
        },
        [read](const nlohmann::ordered_json& parameters) { read(parameters); });
    Engine::RegisterWithoutParameters<ShipTrigger>(registry, "ShipTrigger");
}

}  // namespace Tidewren
