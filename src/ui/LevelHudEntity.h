#pragma once

#include <cstdint>

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/BaseDisposable.h"
#include "content/IAsyncInitializer.h"
#include "ui/LevelHudView.h"

namespace Engine {
class TweenRunner;
class UiRoot;
}  // namespace Engine

namespace Tidewren {

struct ContentProvider;

// Loads the HUD's template and shows it under the UI root; the view does the
// rest. A template that is not set or does not load leaves the level without
// a HUD, and the level plays on.
class LevelHudEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        // Only listened to.
        const Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourceAmount;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveTrigger* OnPlayerApproachedShip;
        const ContentProvider* Content;
        std::int32_t LevelIndex;
        // Without Tweens amounts change without a pulse.
        const Tools::EngineServices* Services;
    };

    explicit LevelHudEntity(Ctx ctx) : _ctx(ctx) {}

    Engine::Task<void> InitializeAsync() override;
    // Null when there is no HUD (or it is gone).
    LevelHudView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    Ctx _ctx;
    Tools::PlacedView<LevelHudView> _view;
};

}  // namespace Tidewren
