/*
 * Shows the ship, plays its rise and reports the player walking into it. SetCtx notes where the
 * template stands the visible child and hides it; ActivateView switches it on, and Rise then moves
 * it from below back to that place. ShipTrigger sits lower in the template and passes the player's
 * entry up to the ShipView, which invokes OnPlayerApproachedShip.
 */
#include "level/ship/ShipView.h"

#include <array>

#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "content/IPlayer.h"
#include "level/effects/PieceBurst.h"

namespace Tidewren {

namespace {

constexpr std::array<Engine::Rgb, 4> SplashColors{{{255, 255, 255}, {179, 229, 252}, {79, 195, 247}, {255, 213, 79}}};

constexpr PieceBurstSettings Splash{.Pieces = 22,
                                    .Height = 3.5f,
                                    .Reach = 4.0f,
                                    .Seconds = 1.3,
                                    .PieceSize = 0.34f,
                                    .Colors = SplashColors};

}  // namespace

void ShipView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    Engine::SceneObject* view = Object().Find(_settings.View);
    // A template without this child leaves an empty handle, and showing and rising then do
    // nothing.
    _view = view ? view->Handle() : Engine::ObjectHandle();
    Object().TieToLifetime(_ctx.ShowShip->Subscribe([this] { ActivateView(); }));
    Object().TieToLifetime(_ctx.PlayArrival->Subscribe([this] { Rise(); }));
    if (view != nullptr) {
        // Kept from before any movement, as the rise both starts from and ends at a position
        // derived from it.
        _standing = view->LocalPosition();
        view->SetActive(false);
    }
    // Anchored to the root, which the rise does not move, rather than to the visible ship.
    _splash = PieceBurst(Object(), {0.0f, 0.2f, 0.0f}, Splash);
}

void ShipView::ActivateView() {
    if (Engine::SceneObject* view = _view.Get()) view->SetActive(true);
}

void ShipView::Rise() {
    Engine::SceneObject* view = _view.Get();
    Engine::TweenRunner* tweens = _ctx.Services != nullptr ? _ctx.Services->Tweens : nullptr;
    // Returning here leaves the ship standing in its place, with no splash either. The negated
    // comparison also turns away a NaN duration.
    if (view == nullptr || tweens == nullptr || !(_settings.RiseSeconds > 0.0f)) return;
    // Set at once, not when the delay ends, so the ship waits out of place below. With a depth of
    // 3 and a standing height of 0.5 it starts at -2.5.
    view->SetLocalPosition(_standing - glm::vec3(0.0f, _settings.RiseDepth, 0.0f));
    // By default it moves from 0.8 s to 2.2 s after the call; OutBack carries it slightly past its
    // place before it settles.
    tweens->LocalMove(*view, _standing, _settings.RiseSeconds)
        .SetDelay(_settings.RiseDelay)
        .SetEase(Engine::Ease::OutBack);
    // Waits the same delay as the move, so the splash starts with the rise. It is linked to the
    // root object because the callback uses this view.
    tweens->Sequence()
        .AppendInterval(_settings.RiseDelay)
        .AppendCallback([this, tweens] { _splash.Throw(*tweens); })
        .LinkTo(Object());
}

bool ShipView::IsShown() const {
    const Engine::SceneObject* view = _view.Get();
    return view != nullptr && view->IsActiveInHierarchy();
}

void ShipView::OnPlayerEntered() {
    if (_ctx.OnPlayerApproachedShip != nullptr) _ctx.OnPlayerApproachedShip->Invoke();
}

void ShipTrigger::OnTriggerEnter(Engine::SceneObject& other) {
    if (other.GetComponent<IPlayer>() == nullptr) return;
    // The climb starts at the trigger's own object and stops at the nearest ShipView, so the
    // trigger may sit at any depth below it. With none above, the entry is ignored.
    for (Engine::SceneObject* at = &Object(); at != nullptr; at = at->Parent()) {
        if (auto* ship = at->GetComponent<ShipView>()) {
            ship->OnPlayerEntered();
            return;
        }
    }
}

void RegisterShipViews(Engine::ComponentRegistry& registry) {
    const auto read = [](const nlohmann::ordered_json& parameters) {
        Engine::ParameterReader reader(parameters);
        ShipView::Settings settings;
        reader.String("view", settings.View);
        // Zero is allowed for each of the three numbers; a riseSeconds of 0 switches the rise off.
        reader.NumberIn("riseDepth", 0.0f, 20.0f, settings.RiseDepth);
        reader.NumberIn("riseSeconds", 0.0f, 5.0f, settings.RiseSeconds);
        reader.NumberIn("riseDelay", 0.0f, 5.0f, settings.RiseDelay);
        reader.RefuseUnknown();
        return settings;
    };
    // The second callback runs the same reader and drops the result, so parameters can be checked
    // without making a component.
    registry.Register(
        "ShipView",
        [read](Engine::SceneObject& object, const nlohmann::ordered_json& parameters) -> Engine::Component& {
            return object.AddComponent<ShipView>(read(parameters));
        },
        [read](const nlohmann::ordered_json& parameters) { read(parameters); });
    Engine::RegisterWithoutParameters<ShipTrigger>(registry, "ShipTrigger");
}

}  // namespace Tidewren
