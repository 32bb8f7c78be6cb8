#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

// The panel that covers the scene (and takes every touch) while a level is
// built: shown with its animation playing ("Play") from the start and again
// on the next-level press, hidden when the level has loaded. When a build
// fails it says so and offers to go on with the next level.
class LoadingScreenView final : public Engine::Component {
public:
    static constexpr Engine::AnimatorParameter Play{"Play"};
    // Shown when the level could not be built.
    static constexpr const char* FailureText = "This level could not be loaded";

    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveTrigger* OnNextLevelButtonClicked;
        // Raised by the "go on" button after a failed build.
        Tools::ReactiveTrigger* GoOnWithNextLevel;
    };

    struct Settings {
        std::string Screen = "Screen";    // the visible panel
        std::string Hint = "Screen/Hint";  // label that tells what happens
        std::string GoOn = "Screen/GoOn";  // button shown after a failure
    };

    explicit LoadingScreenView(Settings settings) : _settings(std::move(settings)) {}

    void SetCtx(const Ctx& ctx);
    void Show(bool shown);
    void ShowFailure();
    bool IsShown() const;

protected:
    void OnEnable() override;

private:
    Settings _settings;
    Ctx _ctx{};
    Engine::ObjectHandle _screen, _hint, _goOn;
    Engine::Subscription _loaded, _next, _goOnClick;
};

// "LoadingScreenView" with parameters screen, hint, goOn (child paths).
void RegisterLoadingScreenView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
