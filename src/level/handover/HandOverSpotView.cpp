/*
 * Draws a marked spot on the ground from thin boxes and shows on it whether the player is there
 * and how far a payment or hand-over has come. The pieces are built from the settings when the
 * component is added; SetCtx then subscribes to the events and starts the update on every frame.
 * The events only store a step number or a time. Update turns these into two eased values, _glow
 * and _fill, and Show translates them into colours, line width and the size of the plate.
 */
#include "level/handover/HandOverSpotView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/loop/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "level/handover/HandOverSpotShape.h"

namespace Tidewren {
namespace {

// The strokes are thin boxes lying on the ground.
constexpr float StrokeThickness = 0.02f;
// Room between the outline and its plate, and the plate's size when it
// starts to grow.
constexpr float PlateGap = 0.04f;
constexpr float PlateStartScale = 0.2f;
const Engine::Rgb White{255, 255, 255};

// t has to stay within 0 and 1, or a channel could leave the range of a byte. Halfway from 100 to
// 200 gives 150.
Engine::Rgb Mix(Engine::Rgb from, Engine::Rgb to, float t) {
    auto channel = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - a) * t));
    };
    return {channel(from.R, to.R), channel(from.G, to.G), channel(from.B, to.B)};
}

// Moves by at most step and stops on the target itself: from 0.9 towards 1 by 0.25 gives exactly
// 1. Update relies on this when it compares with ==.
float Approach(float value, float target, double step) {
    const auto by = static_cast<float>(step);
    return value < target ? std::min(value + by, target) : std::max(value - by, target);
}

}  // namespace

void HandOverSpotView::OnAdded() { BuildPieces(); }

void HandOverSpotView::BuildPieces() {
    const bool ring = _settings.Shape == SpotShape::Ring;
    const std::vector<SpotStroke> strokes =
        ring ? RingStrokes(_settings.Radius, _settings.LineWidth, _settings.Segments)
             : OutlineStrokes(_settings.Width, _settings.Length, _settings.LineWidth, _settings.CornerRadius);
    Engine::Scene& scene = Object().GetScene();
    // Show paints the first entries of this list as filled, so the order from RingStrokes,
    // clockwise from +z, has to be kept.
    _strokes.reserve(strokes.size());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const SpotStroke& stroke = strokes[i];
        Engine::SceneObject& piece = scene.CreateObject((ring ? "Tick" : "Line") + std::to_string(i), &Object());
        // Middle is a point on the ground plane, so its y component becomes the local z.
        piece.SetLocalPosition({stroke.Middle.x, _settings.Lift, stroke.Middle.y});
        piece.SetLocalRotation(glm::angleAxis(stroke.Yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
        // The length lies along the box's x, which the yaw has turned into place, and the line
        // width along z. Show scales z alone, so a change of line width does not alter the length
        // of the strokes.
        auto& mesh = piece.AddComponent<Engine::PrimitiveMesh>(
            Engine::MeshDesc{.Shape = Engine::MeshShape::Box,
                             .Size = {stroke.Length, StrokeThickness, _settings.LineWidth},
                             .Radius = 0.5f,
                             .Height = 1.0f,
                             .Color = _settings.IdleColor,
                             .CastsShadow = false});
        _strokes.push_back({piece.Handle(), piece.HandleOf(mesh)});
    }
    // A ring shows its progress by its ticks, so its plate handles stay empty and Show skips that
    // part.
    if (!ring) BuildPlate();
}

// The plate keeps clear of the line, its rounded corners included.
void HandOverSpotView::BuildPlate() {
    // The plate has square corners that must fit inside the line's rounded ones. At its middle an
    // arc of radius r lies r * (1 - 1/√2), about 0.293 r, in from both sides, which 0.3 r just
    // covers.
    const float cornerInset = 0.3f * std::max(_settings.CornerRadius - _settings.LineWidth, 0.0f);
    // Doubled because the room is taken off at both ends: a width of 3 with a line of 0.1 and
    // square corners loses 0.28 and leaves a plate 2.72 wide.
    const float inset = 2.0f * (_settings.LineWidth + PlateGap + cornerInset);
    const float width = _settings.Width - inset;
    const float length = _settings.Length - inset;
    // A spot too small to leave room inside its line goes without a plate.
    if (width <= 0.0f || length <= 0.0f) return;
    Engine::SceneObject& plate = Object().GetScene().CreateObject("Fill", &Object());
    // Half a thickness down is level with the undersides of the strokes, so the plate lies below
    // the top of the line.
    plate.SetLocalPosition({0.0f, _settings.Lift - StrokeThickness * 0.5f, 0.0f});
    plate.AddComponent<Engine::PrimitiveMesh>(Engine::MeshDesc{.Shape = Engine::MeshShape::Plane,
                                                               .Size = {width, 1.0f, length},
                                                               .Radius = 0.5f,
                                                               .Height = 1.0f,
                                                               .Color = _settings.FillColor,
                                                               .CastsShadow = false});
    auto& opacity = plate.AddComponent<Engine::Opacity>(0.0f);
    _plate = plate.Handle();
    _plateOpacity = plate.HandleOf(opacity);
}

void HandOverSpotView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    // Lets IsPlayerOn and IsFlowing answer false before binding instead of reading services that
    // are not set yet.
    _bound = true;
    Engine::SceneObject& object = Object();
    object.TieToLifetime(_ctx.OnPlayerOnSpot->SubscribeWithSkip(
        [this](IPlayer* const&) { _onStep = _ctx.Services->Scheduler->Time().FixedStepCount; }));
    object.TieToLifetime(_ctx.OnHandOver->SubscribeWithSkip(
        [this](const ReceivedResourcesInfo&) { _handedOverAt = _ctx.Services->Scheduler->Time().Time; }));
    object.TieToLifetime(_ctx.Services->Scheduler->EveryFrame([this] { Update(); }));
}

bool HandOverSpotView::IsPlayerOn() const {
    // A report counts only for the physics step it came in. Frames drawn during step 12 see the
    // report of step 12; once the counter is 13 without a new report, the player counts as gone.
    return _bound && _onStep == _ctx.Services->Scheduler->Time().FixedStepCount;
}

// Holding on for FlowHoldSeconds makes separate deliveries in quick succession read as one flow.
// Before the first delivery _handedOverAt is empty and nothing flows.
bool HandOverSpotView::IsFlowing() const {
    return _bound && _handedOverAt &&
           _ctx.Services->Scheduler->Time().Time - *_handedOverAt <= Engine::SecondsToTicks(FlowHoldSeconds);
}

int HandOverSpotView::FilledTicks(float fill, int segments) {
    // Written as a negation so that NaN ends here too; a plain fill <= 0 would let it through to
    // the integer cast.
    if (!(fill > 0.0f)) return 0;
    if (fill >= 1.0f) return segments;
    // Progress shows at least one tick, and the last tick waits for the full amount: of 12
    // segments, 0.01 fills 1, 0.5 fills 6 and 0.99 fills 11. Needs at least 2 segments, or the
    // bounds of the clamp would cross; the settings demand 3.
    return std::clamp(static_cast<int>(fill * static_cast<float>(segments)), 1, segments - 1);
}

// A price of nothing is paid.
float HandOverSpotView::FillTarget() const {
    // Without a counter there is no share to show, so the target is all or nothing, depending on
    // whether something was just handed over.
    if (_ctx.LeftToPay == nullptr) return IsFlowing() ? 1.0f : 0.0f;
    if (_ctx.Price <= 0) return 1.0f;
    // With a price of 20 and 5 left this gives 0.75. The clamp covers a counter that drops below 0
    // or stands above the price.
    const double paid = 1.0 - static_cast<double>(_ctx.LeftToPay->Value()) / static_cast<double>(_ctx.Price);
    return static_cast<float>(std::clamp(paid, 0.0, 1.0));
}

void HandOverSpotView::Update() {
    if (!IsLive()) return;
    const double delta = _ctx.Services->Scheduler->Time().DeltaSeconds();
    const float glowTarget = IsPlayerOn() ? 1.0f : 0.0f;
    // The step is the frame's share of a full swing from 0 to 1, so a line that is half lit goes
    // dark in half of GlowFallSeconds.
    _glow = Approach(_glow, glowTarget, delta / (glowTarget > _glow ? GlowRiseSeconds : GlowFallSeconds));
    const float fillTarget = FillTarget();
    // A spot without a counter empties twice as fast as it fills: with FillSeconds at 1 it takes 1
    // s up and 0.5 s down. With a counter both directions run at the same speed.
    const bool draining = fillTarget < _fill && _ctx.LeftToPay == nullptr;
    _fill = Approach(_fill, fillTarget, delta / _settings.FillSeconds * (draining ? 2.0 : 1.0));
    // Unlit nothing breathes: a look already shown stays as it is.
    if (_glow == 0.0f && _shownCalm && _fill == _shownFill) return;
    // This still runs once after the glow has reached 0, because _shownCalm is false until the
    // unlit look has been drawn.
    Show();
}

void HandOverSpotView::Show() {
    const double seconds = _ctx.Services->Scheduler->Time().TimeSeconds();
    // The phase comes from the common clock, not from a sum kept per spot, so spots with equal
    // PulseSeconds pulse together. The division and fmod stay in double so that long running times
    // do not make the pulse coarse.
    const double phase = std::fmod(seconds / static_cast<double>(_settings.PulseSeconds), 1.0);
    // Gives 0 at phase 0, 1 at 0.5 and 0 again at 1, so the pulse has no jump where the phase
    // wraps.
    const float pulse = 0.5f - 0.5f * static_cast<float>(std::cos(2.0 * std::numbers::pi * phase));
    const Engine::Rgb lit = Mix(_settings.LitColor, White, PulseDepth * pulse);
    // The glow is applied after the pulse, so at _glow 0 the line has exactly the idle colour and
    // the pulse has no effect. That is what allows Update to stop redrawing an unlit spot.
    const Engine::Rgb line = Mix(_settings.IdleColor, lit, _glow);
    const glm::vec3 thickness{1.0f, 1.0f, 1.0f + (LitLineScale - 1.0f) * _glow};
    const int filled = _settings.Shape == SpotShape::Ring
                           ? FilledTicks(_fill, static_cast<int>(_strokes.size()))
                           : 0;
    for (std::size_t i = 0; i < _strokes.size(); ++i) {
        if (Engine::PrimitiveMesh* mesh = _strokes[i].Mesh.Get()) {
            // Filled ticks keep a steady colour; the glow and the pulse show only in the ticks not
            // filled yet.
            mesh->SetColor(static_cast<int>(i) < filled ? _settings.FillColor : line);
        }
        if (Engine::SceneObject* piece = _strokes[i].Object.Get()) piece->SetLocalScale(thickness);
    }
    if (Engine::Opacity* opacity = _plateOpacity.Get()) {
        // The plate reaches its full opacity at a quarter of the way: a _fill of 0.1 gives 0.4 of
        // FillAlpha, 0.25 and above all of it. From there on only its size shows the progress.
        opacity->SetAlpha(_settings.FillAlpha * std::min(_fill * 4.0f, 1.0f));
        // Half filled, the scale is 0.2 + 0.8 * 0.5 = 0.6.
        const float scale = PlateStartScale + (1.0f - PlateStartScale) * _fill;
        if (Engine::SceneObject* plate = _plate.Get()) plate->SetLocalScale({scale, 1.0f, scale});
    }
    _shownCalm = _glow == 0.0f;
    _shownFill = _fill;
}

namespace {

// The line is drawn opaque: a colour with an alpha of its own is refused
// rather than shown otherwise than written.
void OpaqueColor(Engine::ParameterReader& reader, std::string_view name, Engine::Rgb& value) {
    // The colour starts from the default with an alpha of 1, so leaving the parameter out passes
    // the opacity test.
    glm::vec4 color{value.R / 255.0f, value.G / 255.0f, value.B / 255.0f, 1.0f};
    reader.Color(name, color);
    if (color.a < 1.0f) throw Engine::ComponentParameterError(std::string(name), "must be opaque (\"#RRGGBB\")");
    // Rounding brings a byte back unchanged after its trip through a fraction of 255; plain
    // truncation could lose one step.
    auto channel = [](float c) { return static_cast<std::uint8_t>(std::lround(c * 255.0f)); };
    value = {channel(color.r), channel(color.g), channel(color.b)};
}

// A parameter of the other shape is a mistake worth naming as such.
void RefuseOtherShape(Engine::ParameterReader& reader, std::initializer_list<std::string_view> names,
                      const char* words) {
    for (const std::string_view name : names) {
        if (reader.Has(name)) throw Engine::ComponentParameterError(std::string(name), words);
    }
}

HandOverSpotView::Settings ReadSettings(const nlohmann::ordered_json& parameters) {
    Engine::ParameterReader reader(parameters);
    HandOverSpotView::Settings settings;
    int shape = 0;
    reader.Choice("shape", {"outline", "ring"}, shape);
    settings.Shape = shape == 1 ? HandOverSpotView::SpotShape::Ring : HandOverSpotView::SpotShape::Outline;
    reader.PositiveNumber("lineWidth", settings.LineWidth);
    if (settings.Shape == HandOverSpotView::SpotShape::Outline) {
        RefuseOtherShape(reader, {"radius", "segments"}, "is for a ring, not an outline");
        reader.PositiveNumber("width", settings.Width);
        reader.PositiveNumber("length", settings.Length);
        reader.NonNegativeNumber("cornerRadius", settings.CornerRadius);
        const float shorter = std::min(settings.Width, settings.Length);
        // A larger radius would give OutlineStrokes sides of negative length. For a spot of 2 by 4
        // a radius of 1 is allowed and leaves no straight short sides, while 1.1 is refused.
        if (settings.CornerRadius > shorter * 0.5f)
            throw Engine::ComponentParameterError("cornerRadius", "must be at most half the shorter side");
        // From this width on the lines of opposite sides would touch and leave no inside.
        if (settings.LineWidth * 2.0f >= shorter)
            throw Engine::ComponentParameterError("lineWidth", "must be below half the shorter side");
    } else {
        RefuseOtherShape(reader, {"width", "length", "cornerRadius"}, "is for an outline, not a ring");
        reader.PositiveNumber("radius", settings.Radius);
        float segments = static_cast<float>(settings.Segments);
        reader.NumberIn("segments", 3.0f, 360.0f, segments);
        // The value is read as a float, so 12.5 passes the range test and has to be refused here,
        // or the cast would quietly make it 12.
        if (segments != std::floor(segments))
            throw Engine::ComponentParameterError("segments", "expected a whole number");
        settings.Segments = static_cast<int>(segments);
        if (settings.LineWidth >= settings.Radius)
            throw Engine::ComponentParameterError("lineWidth", "must be below the radius");
    }
    reader.NonNegativeNumber("lift", settings.Lift);
    OpaqueColor(reader, "idleColor", settings.IdleColor);
    OpaqueColor(reader, "litColor", settings.LitColor);
    OpaqueColor(reader, "fillColor", settings.FillColor);
    reader.NumberIn("fillAlpha", 0.0f, 1.0f, settings.FillAlpha);
    // This and fillSeconds are divisors in Show and Update, so zero must not get through.
    reader.PositiveNumber("pulseSeconds", settings.PulseSeconds);
    reader.PositiveNumber("fillSeconds", settings.FillSeconds);
    reader.RefuseUnknown("HandOverSpotView");
    return settings;
}

}  // namespace

HandOverSpotView* FindHandOverSpot(const Engine::SceneObject& part) {
    return part.GetComponentInChildren<HandOverSpotView>(true);
}

void RegisterHandOverSpotView(Engine::ComponentRegistry& registry) {
    Engine::RegisterWithSettings<HandOverSpotView>(registry, "HandOverSpotView", ReadSettings);
}

}  // namespace Tidewren
