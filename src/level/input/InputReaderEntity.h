#pragma once

#include <glm/vec2.hpp>

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/BaseDisposable.h"
#include "content/IAsyncInitializer.h"
#include "level/input/InputReaderView.h"

namespace Engine {
class UiRoot;
}

namespace Tidewren {

struct ContentProvider;

// Puts the input reader's template (the floating joystick and its view) on
// the level's UI root. The only source of steering: without the template the
// level has no stick and the joystick input stays where it was (zero).
class InputReaderEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Engine::ReactiveProperty<glm::vec2>* JoystickInput;
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    explicit InputReaderEntity(Ctx ctx) : _ctx(ctx) {}

    Engine::Task<void> InitializeAsync() override;
    // Null until the view exists (and when it never does).
    InputReaderView* View() const { return _readerView.Get(); }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();

    Ctx _ctx;
    Tools::PlacedView<InputReaderView> _readerView;
};

}  // namespace Tidewren
