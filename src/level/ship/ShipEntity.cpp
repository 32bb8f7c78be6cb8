#include "level/ship/ShipEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "level/ship/ShipPM.h"

namespace Tidewren {

Engine::Task<void> ShipEntity::InitializeAsync() {
    co_await CreateViewAsync();
    CreatePM();
}

Engine::Task<void> ShipEntity::CreateViewAsync() {
    const std::string& reference = _ctx.Content->ShipPrefabRef.Path;
    if (reference.empty()) co_return;
    std::shared_ptr<const Engine::ObjectTemplate> ship =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, reference);
    if (!ship) co_return;
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*ship);
    object.SetPosition(_ctx.ShipConfigData->Position);
    object.SetRotation(_ctx.ShipConfigData->Rotation);
    auto* view = object.GetComponent<ShipView>();
    if (view == nullptr) view = &object.AddComponent<ShipView>(ShipView::Settings{});
    _view = object.HandleOf(*view);
    view->SetCtx({_showShip, _ctx.OnPlayerApproachedShip});
}

void ShipEntity::CreatePM() { AddForDisposal<ShipPM>(ShipPM::Ctx{_ctx.OnZoneUnlocked, _showShip}); }

void ShipEntity::OnDispose() {
    if (ShipView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren
