#include "level/input/InputReaderEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

Engine::Task<void> InputReaderEntity::InitializeAsync() { co_await CreateViewAsync(); }

Engine::Task<void> InputReaderEntity::CreateViewAsync() {
    if (_ctx.UiRoot == nullptr) co_return;
    if (_ctx.Content->InputReaderPrefabRef.Path.empty()) co_return;  // no template named: no view
    std::shared_ptr<const Engine::ObjectTemplate> reader =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Assets, _ctx.Content->InputReaderPrefabRef.Path);
    if (!reader) co_return;
    Engine::SceneObject& object = _ctx.Instantiator->Instantiate(*reader, &_ctx.UiRoot->Object());
    auto* view = object.GetComponent<InputReaderView>();
    if (view == nullptr) view = &object.AddComponent<InputReaderView>();
    _readerView = object.HandleOf(*view);
    view->SetCtx({_ctx.JoystickInput});
}

void InputReaderEntity::OnDispose() {
    BaseDisposable::OnDispose();
    if (InputReaderView* view = _readerView.Get()) view->Object().Destroy();
}

}  // namespace Tidewren
