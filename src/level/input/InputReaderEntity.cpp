#include "level/input/InputReaderEntity.h"

#include "content/ContentProvider.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

Engine::Task<void> InputReaderEntity::InitializeAsync() { co_await CreateViewAsync(); }

// The joystick sits on the UI root; without one there is nothing to touch.
Engine::Task<void> InputReaderEntity::CreateViewAsync() {
    if (_ctx.Services->UiRoot == nullptr) co_return;
    const Tools::Placement placement{.Template = _ctx.Content->InputReaderPrefabRef.Path,
                                     .Parent = Tools::Under(&_ctx.Services->UiRoot->Object())};
    InputReaderView* view = co_await _readerView.CreateAsync(*this, *_ctx.Services, placement);
    if (view == nullptr) co_return;
    view->SetCtx({.JoystickInput = _ctx.JoystickInput});
}

void InputReaderEntity::OnDispose() { _readerView.Destroy(); }

}  // namespace Tidewren
