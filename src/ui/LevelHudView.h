#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "framework/EngineServices.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "content/ResourceType.h"

namespace Engine {
class TweenRunner;
}

namespace Tidewren {

// The level's heads-up display along the top of the screen: the level's
// number and what the player holds, one panel per resource. Hidden while the
// level is built and again once the player reaches the ship. A food's panel
// is there only while the player holds some of it; animals are not shown
// (the trail shows them). An amount that grows pulses its label.
class LevelHudView final : public Engine::Component {
public:
    // The pulse of a growing amount: out to this scale and back, each way
    // this long.
    static constexpr float PulseScale = 1.4f;
    static constexpr double PulseHalfSeconds = 0.1;

    struct Ctx {
        // Only listened to.
        const Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourceAmount;
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveTrigger* OnPlayerApproachedShip;
        std::int32_t LevelIndex;
        // Without Tweens amounts change without a pulse.
        const Tools::EngineServices* Services;
    };

    // Child paths of one kind of part by resource, for each resource the
    // resource table gives that part: the label of the amount held
    // (ResourceKind::HudAmount), the panel of a food (ResourceKind::HudPanel).
    using PartPaths = std::map<ResourceType, std::string>;
    static PartPaths DefaultAmountLabels();
    static PartPaths DefaultFoodPanels();

    // Child paths from the view's object.
    struct Settings {
        std::string Hud = "UI";
        std::string LevelText = "UI/LevelLabel";
        PartPaths AmountLabels = DefaultAmountLabels();
        PartPaths FoodPanels = DefaultFoodPanels();
    };

    explicit LevelHudView(Settings settings) : _settings(std::move(settings)) {}

    void SetCtx(const Ctx& ctx);
    // Shows `newValue` on the type's label at once; pulses it when it grew.
    void UpdateResourceValue(ResourceType type, std::int32_t oldValue, std::int32_t newValue);
    void Show(bool shown);
    bool IsShown() const;

protected:
    void OnEnable() override;

private:
    void FindParts();
    Engine::SceneObject* AmountLabel(ResourceType type) const;
    Engine::SceneObject* FoodPanel(ResourceType type) const;
    void Pulse(Engine::SceneObject& label);

    Settings _settings;
    Ctx _ctx{};
    bool _found = false;
    Engine::ObjectHandle _hud, _levelText;
    std::map<ResourceType, Engine::ObjectHandle> _amountLabels, _foodPanels;
};

// "LevelHudView" with parameters hud, levelText and the HUD parts the
// resource table names ("coinAmount", "applePanel"), all child paths.
void RegisterLevelHudView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
