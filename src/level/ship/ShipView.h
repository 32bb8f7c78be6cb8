#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "level/effects/PieceBurst.h"

namespace Tidewren {

// The root of the ship's template. The visible ship (its "view" child) is
// hidden until the ship is brought; arriving in play, it rises from under
// the water to where the template stands it, with a splash, after a short
// wait (the camera is on its way). Every time the player enters the ship's trigger it
// reports the approach. The trigger belongs under the visible ship in the
// template, so a hidden ship reports nothing; the rise is straight up, so
// the trigger's place on the ground never moves and the ship can be boarded
// while it still rises.
class ShipView final : public Engine::Component {
public:
    struct Settings {
        std::string View = "Ship";
        // Metres under its place the ship starts.
        float RiseDepth = 3.0f;
        // 0: the ship stands there at once.
        float RiseSeconds = 1.4f;
        float RiseDelay = 0.8f;
    };
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* ShowShip;
        // Right after ShowShip, when the ship comes in play.
        Tools::IReadOnlyReactiveTrigger* PlayArrival;
        Tools::ReactiveTrigger* OnPlayerApproachedShip;
        // Without Tweens the ship just appears.
        const Tools::EngineServices* Services;
    };

    explicit ShipView(Settings settings) : _settings(std::move(settings)) {}

    void SetCtx(const Ctx& ctx);
    void ActivateView();
    bool IsShown() const;
    // Called by the trigger under the visible ship.
    void OnPlayerEntered();
    const Settings& GetSettings() const { return _settings; }

private:
    void Rise();

    Settings _settings;
    Ctx _ctx{};
    Engine::ObjectHandle _view;
    // Where the template stands the visible ship, in the root's space.
    glm::vec3 _standing{0.0f};
    // Made with the ship, so that its arrival makes no object.
    PieceBurst _splash;
};

// Forwards trigger entries of the player to the ShipView above it.
class ShipTrigger final : public Engine::Component {
protected:
    void OnTriggerEnter(Engine::SceneObject& other) override;
};

// "ShipView" (parameters view: the child path of the visible ship;
// riseDepth, riseSeconds, riseDelay: see ShipView::Settings) and
// "ShipTrigger" (none).
void RegisterShipViews(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
