#pragma once

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/BaseDisposable.h"
#include "content/IAsyncInitializer.h"
#include "ui/LoadingScreenView.h"

namespace Engine {
class UiRoot;
}

namespace Tidewren {

struct ContentProvider;

// Loads the loading screen's template and shows it under the UI root; the
// view does the rest. A template that does not load leaves no screen.
class LoadingScreenEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnNextLevelButtonClicked;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::ReactiveTrigger* GoOnWithNextLevel;
        const ContentProvider* Content;
        const Tools::EngineServices* Services;
    };

    explicit LoadingScreenEntity(Ctx ctx) : _ctx(ctx) {}

    Engine::Task<void> InitializeAsync() override;
    // Null when there is no screen (or it is gone).
    LoadingScreenView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();

    Ctx _ctx;
    Tools::PlacedView<LoadingScreenView> _view;
};

}  // namespace Tidewren
