#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

// The root of the ship's template. The visible ship (its "view" child) is
// hidden until the ship is brought; every time the player enters the ship's
// trigger it reports the approach. The trigger belongs under the visible
// ship in the template, so a hidden ship reports nothing.
class ShipView final : public Engine::Component {
public:
    struct Settings {
        std::string View = "Ship";
    };
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* ShowShip;
        Tools::ReactiveTrigger* OnPlayerApproachedShip;
    };

    explicit ShipView(Settings settings) : _settings(std::move(settings)) {}

    void SetCtx(const Ctx& ctx);
    void ActivateView();
    bool IsShown() const;
    // Called by the trigger under the visible ship.
    void OnPlayerEntered();

private:
    Settings _settings;
    Ctx _ctx{};
    Engine::ObjectHandle _view;
};

// Forwards trigger entries of the player to the ShipView above it.
class ShipTrigger final : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::SceneObject& other) override;
};

// "ShipView" (parameter view: the child path of the visible ship) and
// "ShipTrigger" (none).
void RegisterShipViews(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
