#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "content/ResourceType.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiGraphic.h"
#include "framework/EngineServices.h"
#include "ui/GoalPointerPlacement.h"

namespace Engine {
class UiImage;
}

namespace Tidewren {

struct ContentProvider;

// The one pointer to the player's next goal: a round badge showing what to
// bring there, with an arrowhead. While the goal is in view it floats over
// it, the arrowhead pointing down at it, and bounces; while it is out of
// view it sits at the edge of the screen (clear of the HUD's rows at the
// top and of a banner at the bottom), the arrowhead pointing towards it,
// and nudges that way.
//
// Placed in every layout, after the camera has followed the player (see
// PlacePointer), so it keeps up with the camera in every frame drawn. It
// moves and turns its parts only: a frame in steady play allocates nothing
// (a new icon, named once per goal, may).
class GoalPointerView final : public Engine::UiElement {
public:
    struct Settings {
        // Child paths from the view's object.
        std::string Pointer = "Pointer";
        std::string Arrow = "Pointer/Arrow";
        std::string Icon = "Pointer/Badge/Icon";
        // Canvas units: the HUD's top row the pointer keeps below, the
        // strip along the bottom it keeps above (an ad banner's), the gap it
        // keeps from the sides, how far from the badge's centre the
        // arrowhead's centre stands, and how high it bounces.
        float TopInset = 160.0f;
        float BottomInset = 90.0f;
        float EdgeMargin = 8.0f;
        float ArrowDistance = 44.0f;
        float BounceHeight = 12.0f;
        // One bounce, up and down, in seconds of game time.
        float BounceSeconds = 0.8f;
        // Metres above the goal the marker floats at.
        float MarkerLift = 3.4f;
        // The icons of what the content gives no icon: blocks, coins,
        // crystals and the ship.
        std::string BlockIcon = "images/icons/block.png";
        std::string CoinIcon = "images/icons/coin.png";
        std::string CrystalIcon = "images/icons/crystal.png";
        std::string ShipIcon = "images/icons/ship.png";
    };

    struct Ctx {
        const ContentProvider* Content;
        // Needs UiRoot and Scheduler.
        const Tools::EngineServices* Services;
    };

    explicit GoalPointerView(Settings settings) : _settings(std::move(settings)) {}

    void SetCtx(const Ctx& ctx);
    // Points at `goal` with the icon of `bring` (None: the ship's), drawn at
    // `alpha`: 0 hides it.
    void Show(const glm::vec3& goal, ResourceType bring, float alpha);
    void Hide();

    // What the latest layout made of it: whether it was shown, and where
    // (the badge's centre in canvas units, at rest, before any bounce).
    bool IsShown() const { return _shown; }
    const PointerPlacement& Placement() const { return _placement; }

protected:
    void BeforeLayout() override;

private:
    void FindParts();
    void SetIcon(ResourceType bring);
    void SetAlpha(float alpha);
    const std::string* IconName(ResourceType bring) const;
    PointerBounds Bounds(glm::vec2 canvas) const;

    Settings _settings;
    Ctx _ctx{};
    bool _found = false;
    Engine::ObjectHandle _pointer, _arrow, _icon;
    std::vector<Engine::ComponentHandle<Engine::UiGraphic>> _graphics;
    // How far the arrowhead reaches out from the badge's centre.
    float _reach = 0.0f;
    float _badgeRadius = 0.0f;
    std::optional<glm::vec3> _goal;
    std::optional<ResourceType> _bring;
    float _alpha = 0.0f;
    bool _shown = false;
    PointerPlacement _placement;
};

// "GoalPointerView" with parameters pointer, arrow, icon (child paths),
// topInset, bottomInset, edgeMargin, arrowDistance, bounceHeight, bounceSeconds,
// markerLift, blockIcon, coinIcon, crystalIcon and shipIcon.
void RegisterGoalPointerView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
