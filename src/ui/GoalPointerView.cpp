/*
 * Turns a goal in the world into a badge with an arrowhead on the canvas. Show and Hide record
 * what to point at and how strongly, and only the icon is switched at once. BeforeLayout reads
 * that state in each layout, asks PlacePointer for a resting place and a direction within Bounds,
 * then moves, turns and fades the parts. SetCtx has to come before the first Show: it finds the
 * parts, and SetIcon remembers a kind even when there is no image to put it on. The settings are
 * read from JSON by the registration at the end.
 */
#include "ui/GoalPointerView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "content/ContentProvider.h"
#include "engine/camera/SceneCamera.h"
#include "engine/loop/Scheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRoot.h"

namespace Tidewren {

// The flag is set before the search, so a part that was not found is not looked for again.
void GoalPointerView::FindParts() {
    if (_found) return;
    _found = true;
    _pointer = Object().FindHandle(_settings.Pointer);
    _arrow = Object().FindHandle(_settings.Arrow);
    _icon = Object().FindHandle(_settings.Icon);
    float arrowSize = 0.0f;
    if (const Engine::SceneObject* arrow = _arrow.Get()) {
        if (const auto* rect = arrow->GetComponent<Engine::RectTransform>()) {
            arrowSize = std::max(rect->Size.x, rect->Size.y);
        }
    }
    // The longer side is taken because the arrowhead turns. At the default distance of 44, an
    // arrow 32 units long reaches 44 + 16 = 60; with no arrow the reach is the distance alone.
    _reach = _settings.ArrowDistance + arrowSize * 0.5f;
    if (Engine::SceneObject* pointer = _pointer.Get()) {
        if (const auto* rect = pointer->GetComponent<Engine::RectTransform>()) {
            _badgeRadius = std::max(rect->Size.x, rect->Size.y) * 0.5f;
        }
        // Gathered once so that SetAlpha need not walk the children in every layout; a graphic
        // added under the pointer later is not faded with it.
        std::vector<Engine::UiGraphic*> graphics;
        pointer->GetComponentsInChildren(graphics, true);
        for (Engine::UiGraphic* graphic : graphics) _graphics.push_back(graphic->Object().HandleOf(*graphic));
        pointer->SetActive(false);
    }
}

void GoalPointerView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    FindParts();
}

// An alpha of 0 keeps the goal, but BeforeLayout hides the pointer all the same; values outside 0
// to 1 are clamped.
void GoalPointerView::Show(const glm::vec3& goal, ResourceType bring, float alpha) {
    _goal = goal;
    SetIcon(bring);
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

// The object itself goes inactive in the next BeforeLayout. The kind of icon is kept, so showing
// the same kind again names no sprite.
void GoalPointerView::Hide() {
    _goal.reset();
    _alpha = 0.0f;
}

// The result points into the settings or the content, so it is not the caller's to keep or free.
// Null means that there is no content or that it has no icon for this kind.
const std::string* GoalPointerView::IconName(ResourceType bring) const {
    switch (bring) {
        case ResourceType::None: return &_settings.ShipIcon;
        case ResourceType::Block: return &_settings.BlockIcon;
        case ResourceType::Coin: return &_settings.CoinIcon;
        case ResourceType::Crystal: return &_settings.CrystalIcon;
        default: break;
    }
    const SpriteRef* icon = _ctx.Content != nullptr ? _ctx.Content->UI.GetResourceIconSprite(bring) : nullptr;
    return icon != nullptr ? &icon->Path : nullptr;
}

// Only a new kind of icon names a sprite: the same goal shown frame after
// frame costs nothing.
void GoalPointerView::SetIcon(ResourceType bring) {
    // The remembered kind is empty at first, so the first call gets past this even for None.
    if (_bring == bring) return;
    _bring = bring;
    Engine::SceneObject* icon = _icon.Get();
    auto* image = icon != nullptr ? icon->GetComponent<Engine::UiImage>() : nullptr;
    if (image == nullptr) return;
    const std::string* name = IconName(bring);
    // A kind without a picture hides only the icon; the badge and arrowhead still show.
    icon->SetActive(name != nullptr && !name->empty());
    if (name != nullptr && !name->empty()) image->SetSprite(*name);
}

void GoalPointerView::SetAlpha(float alpha) {
    for (const auto& graphic : _graphics) {
        if (Engine::UiGraphic* live = graphic.Get()) live->SetAlpha(alpha);
    }
}

// A marker's badge hops up from its centre and its arrowhead hangs below;
// an arrow on the edge reaches out from the badge, and nudges further, in
// any direction.
PointerBounds GoalPointerView::Bounds(glm::vec2 canvas) const {
    // With the default settings, a 540 by 960 canvas, a badge radius of 32 and a reach of 60, the
    // marker's area runs from (40, 204) to (500, 810). The arrow keeps 60 + 12 = 72 from every
    // limit, as it may point any way, so its area runs from (80, 232) to (460, 798).
    const float hop = _settings.BounceHeight;
    const float margin = _settings.EdgeMargin;
    const float top = _settings.TopInset;
    const float bottom = canvas.y - _settings.BottomInset;
    const float keep = _reach + hop;
    return PointerBounds{.Canvas = canvas,
                         .Marker = {.Min = {margin + _badgeRadius, top + _badgeRadius + hop},
                                    .Max = {canvas.x - margin - _badgeRadius, bottom - _reach}},
                         .Arrow = {.Min = {margin + keep, top + keep},
                                   .Max = {canvas.x - margin - keep, bottom - keep}}};
}

// While hidden it returns early, so the placement keeps its last value and only the shown flag
// tells whether it is current.
void GoalPointerView::BeforeLayout() {
    Engine::SceneObject* pointer = _pointer.Get();
    if (pointer == nullptr) return;
    const Engine::UiRoot* root = _ctx.Services != nullptr ? _ctx.Services->UiRoot : nullptr;
    const bool shown = root != nullptr && _goal && _alpha > 0.0f;
    if (pointer->IsActiveSelf() != shown) pointer->SetActive(shown);
    _shown = shown;
    if (!shown) return;

    // The lift is added in the world before projecting, so an arrow at the edge aims at the lifted
    // point too.
    const Engine::CameraView camera = Engine::SceneCameraView(Object().GetScene(), root->ScreenSize());
    _placement =
        PlacePointer(camera, *_goal + glm::vec3(0.0f, _settings.MarkerLift, 0.0f), Bounds(root->CanvasSize()));

    // A marker hops up off its goal and drops back; an arrow at the edge
    // nudges towards its goal.
    const double time = _ctx.Services->Scheduler->Time().TimeSeconds();
    // Runs from 0 to 1 over each bounce, and half a sine wave turns that into up and back. At 2.0
    // seconds with a bounce of 0.8, 2.5 leaves 0.5, the top of the hop. The lower limit of 0.01
    // keeps the division away from zero.
    const double phase = std::fmod(time / static_cast<double>(std::max(_settings.BounceSeconds, 0.01f)), 1.0);
    const float hop = _settings.BounceHeight * static_cast<float>(std::sin(phase * std::numbers::pi));
    // A marker points down, (0, 1), so going against its direction lifts it: at y 500 a hop of 12
    // gives 488.
    const glm::vec2 at = _placement.At + _placement.Direction * (_placement.OnScreen ? -hop : hop);
    if (auto* rect = pointer->GetComponent<Engine::RectTransform>()) rect->SetOffset(at);
    if (Engine::SceneObject* arrow = _arrow.Get()) {
        if (auto* rect = arrow->GetComponent<Engine::RectTransform>()) {
            // The direction has unit length, so the distance stays the same whichever way it
            // points: (1, 0) gives an offset of (44, 0).
            rect->SetOffset(_placement.Direction * _settings.ArrowDistance);
        }
        if (auto* image = arrow->GetComponent<Engine::UiImage>()) image->Rotation = _placement.Angle();
    }
    SetAlpha(_alpha);
}

namespace {

GoalPointerView::Settings ReadSettings(const nlohmann::ordered_json& parameters) {
    Engine::ParameterReader reader(parameters);
    GoalPointerView::Settings settings;
    reader.String("pointer", settings.Pointer);
    reader.String("arrow", settings.Arrow);
    reader.String("icon", settings.Icon);
    reader.NonNegativeNumber("topInset", settings.TopInset);
    reader.NonNegativeNumber("bottomInset", settings.BottomInset);
    reader.NonNegativeNumber("edgeMargin", settings.EdgeMargin);
    reader.NonNegativeNumber("arrowDistance", settings.ArrowDistance);
    reader.NonNegativeNumber("bounceHeight", settings.BounceHeight);
    // Has to be above zero because BeforeLayout divides the time by it.
    reader.PositiveNumber("bounceSeconds", settings.BounceSeconds);
    reader.Number("markerLift", settings.MarkerLift);
    reader.String("blockIcon", settings.BlockIcon);
    reader.String("coinIcon", settings.CoinIcon);
    reader.String("crystalIcon", settings.CrystalIcon);
    reader.String("shipIcon", settings.ShipIcon);
    // Comes after all the reads, since they are what tells the reader which names are known.
    reader.RefuseUnknown("GoalPointerView");
    return settings;
}

}  // namespace

// The second function reads the parameters and drops the result, so they can be checked without
// adding a component.
void RegisterGoalPointerView(Engine::ComponentRegistry& registry) {
    registry.Register(
        "GoalPointerView",
        [](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<GoalPointerView>(ReadSettings(parameters));
        },
        [](const nlohmann::ordered_json& parameters) { ReadSettings(parameters); });
}

}  // namespace Tidewren
