#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/render/Opacity.h"
#include "engine/time/Ticks.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "content/IPlayer.h"
#include "content/ReceivedResourcesInfo.h"

namespace Tidewren {

// A marked spot on the ground where a receiver takes what the player hands
// over, so that a player new to the game sees where to stand: a line around
// the footprint of the receiver's trigger (a rounded rectangle, or a ring of
// ticks), flat on the ground at the object's origin.
//
// Idle it is a thin calm line. While the player stands on it the line turns
// to the lit colour, thickens and pulses gently. While hand-overs arrive it
// fills: an outline's inner plate grows from the middle and fades in, and
// drains once they stop; a ring lights its ticks in the fill colour, one
// after another clockwise from the top. A ring bound to a price shows the
// share paid instead, whatever flows.
//
// The pieces (one opaque box a stroke, and an outline's plate) are made once,
// when the component joins its object; afterwards only their colours,
// scales and the plate's opacity change, so a spot allocates nothing from
// frame to frame. Unbound, it stays idle.
class HandOverSpotView final : public Engine::Component {
public:
    enum class SpotShape { Outline, Ring };
    struct Settings {
        SpotShape Shape = SpotShape::Outline;
        // An outline's outer edge along x and along z, and its corners'
        // outer radius (at most half the shorter side).
        float Width = 2.0f;
        float Length = 2.0f;
        float CornerRadius = 0.3f;
        // A ring's outer radius and its number of ticks.
        float Radius = 1.0f;
        int Segments = 36;
        float LineWidth = 0.12f;
        // Height of the line over the object's origin (the ground).
        float Lift = 0.04f;
        Engine::Rgb IdleColor{0xF1, 0xF8, 0xE9};
        Engine::Rgb LitColor{0xFF, 0xD5, 0x4F};
        Engine::Rgb FillColor{0xFF, 0xF5, 0x9D};
        // The plate's opacity once full.
        float FillAlpha = 0.5f;
        // One breath of the lit pulse.
        float PulseSeconds = 1.2f;
        // From empty to full while hand-overs go on (twice as fast back).
        float FillSeconds = 0.6f;
    };
    struct Ctx {
        // Raised on every physics step the player stands on the spot.
        Tools::IReadOnlyReactiveEvent<IPlayer*>* OnPlayerOnSpot;
        // Raised at every hand-over the receiver takes.
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* OnHandOver;
        // What is still to pay of Price; null: the spot fills with the flow.
        Engine::IReadOnlyReactiveProperty<std::int32_t>* LeftToPay;
        std::int32_t Price;
        const Tools::EngineServices* Services;
    };

    // A hand-over keeps the spot filling this long: longer than the slowest
    // pace of the purse's hand-overs, so a steady flow reads as one.
    static constexpr double FlowHoldSeconds = 0.5;
    // Lighting up and going calm again.
    static constexpr double GlowRiseSeconds = 0.15;
    static constexpr double GlowFallSeconds = 0.3;
    // How far towards white the pulse takes the lit colour, and how much
    // thicker a lit line is.
    static constexpr float PulseDepth = 0.3f;
    static constexpr float LitLineScale = 1.6f;

    explicit HandOverSpotView(Settings settings) : _settings(settings) {}

    // The events end with the spot's object.
    void SetCtx(const Ctx& ctx);

    const Settings& GetSettings() const { return _settings; }
    // The player stood on the spot in the latest physics step.
    bool IsPlayerOn() const;
    // A hand-over arrived within FlowHoldSeconds.
    bool IsFlowing() const;
    // As shown now: 0 calm to 1 lit, and 0 empty to 1 full.
    float Glow() const { return _glow; }
    float Fill() const { return _fill; }
    // The ticks of a ring drawn in the fill colour for a fill of `fill`:
    // none for none, at least one for any, all only when full.
    static int FilledTicks(float fill, int segments);

protected:
    void OnAdded() override;

private:
    struct Stroke {
        Engine::ObjectHandle Object;
        Engine::ComponentHandle<Engine::PrimitiveMesh> Mesh;
    };

    void BuildPieces();
    void BuildPlate();
    void Update();
    float FillTarget() const;
    void Show();

    Settings _settings;
    Ctx _ctx{};
    bool _bound = false;
    std::vector<Stroke> _strokes;
    Engine::ObjectHandle _plate;
    Engine::ComponentHandle<Engine::Opacity> _plateOpacity;
    std::int64_t _onStep = -1;
    std::optional<Engine::Ticks> _handedOverAt;
    float _glow = 0.0f;
    float _fill = 0.0f;
    // The look last shown: unlit (so not breathing), with this fill. The
    // pieces are made idle.
    bool _shownCalm = true;
    float _shownFill = 0.0f;
};

// The first spot on `part` or below it, shown or hidden; null when there is
// none.
HandOverSpotView* FindHandOverSpot(const Engine::SceneObject& part);

// "HandOverSpotView" with parameters shape ("outline" or "ring"); width,
// length, cornerRadius (outline only); radius, segments (ring only);
// lineWidth, lift (metres); idleColor, litColor, fillColor ("#RRGGBB");
// fillAlpha (0 to 1), pulseSeconds, fillSeconds. Defaults in
// HandOverSpotView::Settings.
void RegisterHandOverSpotView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
