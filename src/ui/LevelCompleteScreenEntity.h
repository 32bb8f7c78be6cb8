#pragma once

#include <cstdint>

#include "framework/EngineServices.h"
#include "framework/PlacedView.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveTrigger.h"
#include "content/IAsyncInitializer.h"
#include "content/LevelConfigData.h"
#include "ui/LevelCompleteScreenView.h"

namespace Engine {
class UiRoot;
}

namespace Tidewren {

struct ContentProvider;

// Loads the level-complete screen's template and shows it under the UI root;
// the view does the rest. Without a screen (no template set, or it did not
// load) nobody could press "Next", so the entity itself asks for the next
// level as soon as the player reaches the ship: the game never waits on a
// button that is not there.
class LevelCompleteScreenEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Tools::ReactiveTrigger* OnNextLevelButtonClicked;
        Tools::IReadOnlyReactiveTrigger* OnPlayerApproachedShip;
        const Tidewren::LevelConfigData* LevelConfigData;
        const ContentProvider* Content;
        std::int32_t LevelIndex;
        const Tools::EngineServices* Services;
    };

    explicit LevelCompleteScreenEntity(Ctx ctx) : _ctx(ctx) {}

    Engine::Task<void> InitializeAsync() override;
    // Null when there is no screen (or it is gone).
    LevelCompleteScreenView* View() const { return _view.Get(); }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();
    void GoOnWithoutScreen();

    Ctx _ctx;
    Tools::PlacedView<LevelCompleteScreenView> _view;
};

}  // namespace Tidewren
