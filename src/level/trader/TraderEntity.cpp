#include "level/trader/TraderEntity.h"

#include <memory>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "level/trader/TraderPM.h"

namespace Tidewren {

TraderEntity::TraderEntity(Ctx ctx)
    : _ctx(ctx),
      _onPlayerTrigger(AddForDisposal<Tools::ReactiveEvent<IPlayer*>>()),
      _receiveResource(AddForDisposal<Tools::ReactiveEvent<ReceivedResourcesInfo>>()) {}

Engine::Task<void> TraderEntity::InitializeAsync() {
    co_await CreateViewAsync();
    CreatePM();
}

Engine::Task<void> TraderEntity::CreateViewAsync() {
    const std::string& reference = _ctx.Content->TraderPrefabRef.Path;
    std::shared_ptr<const Engine::ObjectTemplate> trader;
    if (!reference.empty()) trader = co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, reference);
    if (!trader) {
        if (!IsDisposed()) {
            _ctx.Log->Error("trader " + std::to_string(_ctx.TraderConfigData->InstanceID) + ": its template \"" +
                            reference + "\" could not be loaded; it will not trade");
        }
        co_return;
    }
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*trader, _ctx.ParentTransform);
    object.SetLocalPosition(_ctx.TraderConfigData->LocalPosition);
    object.SetLocalRotation(_ctx.TraderConfigData->LocalRotation);
    object.SetName("Trader_" + std::to_string(_ctx.TraderConfigData->InstanceID));
    auto* view = object.GetComponent<TraderView>();
    if (view == nullptr) view = &object.AddComponent<TraderView>();
    _view = object.HandleOf(*view);
    view->SetCtx({_onPlayerTrigger, _receiveResource});
}

void TraderEntity::CreatePM() {
    AddForDisposal<TraderPM>(
        TraderPM::Ctx{_onPlayerTrigger, _receiveResource, _ctx.OnResourceTraded, _ctx.Content->Settings.TraderSettings,
                      _view});
}

void TraderEntity::OnDispose() {
    if (TraderView* view = _view.Get()) view->Object().Destroy();
}

}  // namespace Tidewren
