#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

// The root of a chest's, cart's or cage's template: its trigger volume (which
// stays on while the model is hidden) reports the player entering and
// leaving; its model is shown and hidden; its animator plays "Open". An
// "opened" part, when named, shows only from the opening until the item is
// shown again (the chest's coins).
class RewardedItemView final : public Engine::Component {
public:
    static constexpr Engine::AnimatorParameter OpenTrigger{"Open"};

    struct Settings {
        std::string Model = "Model";
        std::string Opened;
    };
    struct Ctx {
        Tools::ReactiveTrigger* OnPlayerTrigger;
        Tools::ReactiveTrigger* OnPlayerExitTrigger;
        Engine::IReadOnlyReactiveProperty<bool>* Visible;
        Tools::IReadOnlyReactiveTrigger* Open;
    };

    explicit RewardedItemView(Settings settings) : _settings(std::move(settings)) {}

    // Shows the current visibility at once; both subscriptions end with the
    // item's object.
    void SetCtx(const Ctx& ctx);
    void SetVisibility(bool visible);
    void PlayOpen();
    void ResetAnimator();
    bool IsModelShown() const;

protected:
    void OnTriggerEnter(Engine::SceneObject& other) override;
    void OnTriggerExit(const Engine::ObjectHandle& other) override;

private:
    Settings _settings;
    Ctx _ctx{};
    bool _bound = false;
    Engine::ObjectHandle _model;
    Engine::ObjectHandle _opened;
    Engine::ComponentHandle<Engine::Animator> _animator;
};

// "RewardedItemView" (parameters model and opened: child paths).
void RegisterRewardedItemView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
