/*
 * Lays out a tree of scene objects as screen-space UI and routes pointer and key events into it.
 * Layout and Draw share one depth-first pass that rebuilds the receiver list in draw order, and
 * hit tests and key delivery read that list. A press stores a capture, so later moves and the
 * release reach the same element wherever the pointer is. Input handlers may change the tree or
 * the captures, so what a callback needs is copied out of the shared lists first.
 */
#include "engine/ui/UiRoot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/camera/SceneCamera.h"
#include "engine/core/Guard.h"
#include "engine/input/InputQueue.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFollowWorld.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

namespace {

// The corners are sorted again because a negative scale swaps them: offset 100, scale -1 and x
// from 10 to 30 map to 90 and 70, returned as 70 to 90.
UiRect ToScreen(glm::vec2 offset, glm::vec2 scale, const UiRect& rect) {
    const glm::vec2 a = offset + scale * rect.Min;
    const glm::vec2 b = offset + scale * rect.Max;
    return {glm::min(a, b), glm::max(a, b)};
}

// An axis with zero scale yields 0, so a follower under a flattened parent keeps finite
// coordinates.
glm::vec2 SafeDivide(glm::vec2 value, glm::vec2 by) {
    return {by.x != 0.0f ? value.x / by.x : 0.0f, by.y != 0.0f ? value.y / by.y : 0.0f};
}

}  // namespace

// With the 540 by 960 reference, a 1920 by 1080 window gives 1080 / 540 = 2 by shorter side, but
// about 3.56 by width.
float CanvasScale(const UiRootSettings& settings, glm::vec2 screen) {
    const glm::vec2 reference = settings.ReferenceResolution;
    float scale = 1.0f;
    switch (settings.ScaleMode) {
        case UiScaleMode::ShorterSide:
            scale = std::min(screen.x, screen.y) / std::min(reference.x, reference.y);
            break;
        case UiScaleMode::MatchWidth: scale = screen.x / reference.x; break;
        case UiScaleMode::MatchHeight: scale = screen.y / reference.y; break;
    }
    // A minimised window has no size; keep the canvas finite.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

void UiRoot::Layout() { Pass(nullptr); }

void UiRoot::Draw(DrawList2D& out) { Pass(&out); }

// A null `out` means layout only. The counter rises and the receivers are cleared before the live
// check, so after a pass over a root that is not live nothing counts as shown or can be hit.
void UiRoot::Pass(DrawList2D* out) {
    ++_pass;
    _receivers.clear();
    _passView.reset();
    SceneObject& root = Object();
    if (!IsLive()) return;
    const float scale = Scale();
    const Frame canvas{{glm::vec2(0.0f), CanvasSize()}, glm::vec2(0.0f), glm::vec2(scale)};
    for (std::size_t i = 0; i < root.ChildCount(); ++i) Visit(root.Child(i), canvas, out);
}

void UiRoot::Visit(SceneObject& object, const Frame& parent, DrawList2D* out) {
    if (!object.IsActiveInHierarchy()) return;
    auto* rect = object.GetComponent<RectTransform>();
    if (rect != nullptr) {
        // Runs before LayoutIn, so a change an element makes to its rectangle here counts in this
        // same pass.
        for (UiElement* element : rect->_elements) {
            if (element->IsLive()) element->BeforeLayout();
        }
    }
    // An object without a RectTransform takes over its parent's rectangle and scales about the
    // centre of it.
    UiRect box = rect ? rect->LayoutIn(parent.Rect) : parent.Rect;
    glm::vec2 pivot = rect ? box.Min + rect->Pivot * box.Size() : box.Center();

    if (auto* follow = object.GetComponent<UiFollowWorld>(); follow && follow->IsLive() && follow->Target()) {
        // Fetched at most once per pass, and only when a follower needs it; Pass resets it so the
        // next pass reads the camera afresh.
        if (!_passView) _passView = SceneCameraView(object.GetScene(), ScreenSize());
        const glm::vec3 at =
            _passView->WorldToScreen(follow->Target()->Position() + follow->WorldOffset, ScreenSize());
        follow->_depth = at.z;
        follow->_inView = at.z >= 0.0f && at.z <= 1.0f;
        // Leaving here skips the whole subtree: it is neither drawn nor given input in this pass.
        if (!follow->_inView) return;
        // The gap is measured in window units and divided back into the parent's units: a target
        // at x 300 with the pivot at 200 and parent scale 2 shifts the box by 50.
        const glm::vec2 shift = SafeDivide(glm::vec2(at) - (parent.Offset + parent.Scale * pivot), parent.Scale);
        box.Min += shift;
        box.Max += shift;
        pivot += shift;
    }

    const glm::vec2 localScale(object.LocalScale().x, object.LocalScale().y);
    // The offset keeps the pivot in place while the object scales. With parent offset 0 and scale
    // 2, pivot 100 and local scale 0.5, the offset is 2 * (100 - 50) = 100 and the scale 1, so the
    // pivot still lands on 200.
    const Frame frame{box, parent.Offset + parent.Scale * (pivot - localScale * pivot), parent.Scale * localScale};
    const UiPlacement placement{ToScreen(frame.Offset, frame.Scale, box), frame.Scale};

    if (rect != nullptr) {
        rect->_placement = placement;
        rect->_shownBy = this;
        rect->_shownInPass = _pass;
        bool hasGraphic = false;
        bool seen = false;
        for (UiElement* element : rect->_elements) {
            if (!element->IsLive()) continue;
            if (const UiGraphic* graphic = element->AsGraphic()) {
                hasGraphic = true;
                seen = seen || graphic->DrawColor().a > 0.0f;
            }
            if (out != nullptr) element->Draw(*out, placement);
        }
        // An object with no graphic of its own can still take presses, while one whose graphics
        // are all fully transparent cannot. Graphics on children do not count.
        const bool visible = placement.Screen.HasArea() && (seen || !hasGraphic);
        for (UiElement* element : rect->_elements) {
            if (element->IsLive() && element->InputLayer() >= 0) {
                // Hidden receivers are listed too: keys still reach them, and only the pointer
                // code checks Visible. Adding them before visiting the children keeps parents
                // ahead of children.
                _receivers.push_back({element, object.Handle(), placement, visible});
            }
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(object.Child(i), frame, out);
}

bool UiRoot::IsShown(const SceneObject& object) const {
    const auto* rect = object.GetComponent<RectTransform>();
    return rect != nullptr && rect->_shownBy == this && rect->_shownInPass == _pass && _pass > 0;
}

glm::vec3 UiRoot::WorldToScreen(const glm::vec3& world) const {
    return SceneCameraView(Object().GetScene(), ScreenSize()).WorldToScreen(world, ScreenSize());
}

// Matching also needs a valid handle, so an entry whose object is gone is not returned.
const UiRoot::Receiver* UiRoot::FindReceiver(const UiElement* element) const {
    for (const Receiver& receiver : _receivers) {
        if (receiver.Element == element && receiver.Object) return &receiver;
    }
    return nullptr;
}

void UiRoot::ProcessInput(const InputQueue& input) {
    Layout();
    CancelLostCaptures();
    bool stale = false;
    for (const InputEvent& event : input.Events()) {
        // A handler may have switched the root off; the remaining events are then dropped.
        if (!IsLive()) return;
        using Kind = InputEvent::Kind;
        // What a listener did to the tree shows in the next event's hit test.
        if (stale && (event.Type == Kind::PointerDown || event.Type == Kind::PointerUp)) {
            Layout();
            CancelLostCaptures();
        }
        switch (event.Type) {
            case Kind::PointerDown: PointerDown(event.Pointer, event.Position); break;
            case Kind::PointerMove: PointerMove(event.Pointer, event.Position); break;
            case Kind::PointerUp: PointerUp(event.Pointer, event.Position); break;
            case Kind::KeyDown: Key(event.Key, true); break;
            case Kind::KeyUp: Key(event.Key, false); break;
        }
        // Only presses and releases need a fresh hit test, so down, move, up costs two layouts:
        // one at the start and one before the up.
        stale = true;
    }
}

std::optional<UiRoot::Capture> UiRoot::TakeCapture(std::int64_t pointer) {
    const auto it = std::find_if(_captures.begin(), _captures.end(),
                                 [pointer](const Capture& capture) { return capture.Pointer == pointer; });
    if (it == _captures.end()) return std::nullopt;
    Capture taken = *it;
    _captures.erase(it);
    return taken;
}

// Cancels presses whose receiver is gone or no longer visible. Each capture is erased before its
// callback, so a handler that calls ReleaseAll does not cancel it twice; the index stays put
// because the next capture moves into the slot.
void UiRoot::CancelLostCaptures() {
    for (std::size_t i = 0; i < _captures.size();) {
        const Capture capture = _captures[i];
        const Receiver* receiver = capture.Object ? FindReceiver(capture.Element) : nullptr;
        if (receiver != nullptr && receiver->Visible) {
            ++i;
            continue;
        }
        _captures.erase(_captures.begin() + static_cast<std::ptrdiff_t>(i));
        if (capture.Object) {
            Guarded(Object().GetScene().Log(), "UI pointer cancel",
                    [&] { capture.Element->OnPointerCancel(capture.Pointer); });
        }
    }
}

void UiRoot::PointerDown(std::int64_t pointer, glm::vec2 position) {
    // A second down without a release (a lost event): the first press ends.
    if (const auto old = TakeCapture(pointer); old && old->Object) {
        Guarded(Object().GetScene().Log(), "UI pointer cancel", [&] { old->Element->OnPointerCancel(pointer); });
    }
    const Receiver* hit = nullptr;
    // Controls are tried across the whole tree before areas, so a control wins even under an area
    // drawn later. Within a layer the reverse walk finds the topmost first.
    for (const int layer : {UiElement::ControlLayer, UiElement::AreaLayer}) {
        for (auto it = _receivers.rbegin(); it != _receivers.rend() && hit == nullptr; ++it) {
            if (it->Element->InputLayer() == layer && it->Visible && it->Object && it->Element->IsLive() &&
                it->Placement.Screen.Contains(position)) {
                hit = &*it;
            }
        }
        if (hit != nullptr) break;
    }
    // A hit that does not want the pointer still ends the search; the press does not fall through
    // to what lies below.
    if (hit == nullptr || !hit->Element->WantsPointer()) return;
    // Copied because the handler may trigger a layout, which clears the receiver list.
    const Receiver taken = *hit;
    _captures.push_back({pointer, taken.Element, taken.Object});
    Guarded(Object().GetScene().Log(), "UI pointer down",
            [&] { taken.Element->OnPointerDown(pointer, position, taken.Placement); });
}

void UiRoot::PointerMove(std::int64_t pointer, glm::vec2 position) {
    for (const Capture& capture : _captures) {
        if (capture.Pointer != pointer) continue;
        if (capture.Object) {
            UiElement* element = capture.Element;
            Guarded(Object().GetScene().Log(), "UI pointer move", [&] { element->OnPointerMove(pointer, position); });
        }
        // PointerDown removes a pointer's old capture before adding one, so the first match is
        // enough.
        return;
    }
}

void UiRoot::PointerUp(std::int64_t pointer, glm::vec2 position) {
    const auto capture = TakeCapture(pointer);
    if (!capture || !capture->Object) return;
    const Receiver* receiver = FindReceiver(capture->Element);
    // The release is delivered even when this is false, for example after sliding off, so the
    // receiver can end its press.
    const bool over = receiver != nullptr && receiver->Visible && receiver->Element->IsLive() &&
                      receiver->Placement.Screen.Contains(position);
    Guarded(Object().GetScene().Log(), "UI pointer up",
            [&] { capture->Element->OnPointerUp(pointer, position, over); });
}

void UiRoot::ReleaseAll() {
    // Taken first: a cancelled receiver may change the tree or press again.
    const std::vector<Capture> captures = std::exchange(_captures, {});
    for (const Capture& capture : captures) {
        if (!capture.Object) continue;
        Guarded(Object().GetScene().Log(), "UI pointer cancel",
                [&] { capture.Element->OnPointerCancel(capture.Pointer); });
    }
    // Emptied before the loop because Key edits the held list, which must not change while it is
    // walked.
    const std::vector<std::string> keys = std::exchange(_heldKeys, {});
    for (const std::string& key : keys) Key(key, false);
}

void UiRoot::Key(std::string_view key, bool down) {
    const auto held = std::find(_heldKeys.begin(), _heldKeys.end(), key);
    // A repeated down adds no second entry but is still passed to the receivers.
    if (down && held == _heldKeys.end()) _heldKeys.emplace_back(key);
    if (!down && held != _heldKeys.end()) _heldKeys.erase(held);
    // Copied: a receiver's handler may change the tree.
    std::vector<std::pair<UiElement*, ObjectHandle>> targets;
    for (const Receiver& receiver : _receivers) targets.emplace_back(receiver.Element, receiver.Object);
    for (const auto& [element, object] : targets) {
        if (!object || !element->IsLive()) continue;
        Guarded(Object().GetScene().Log(), "UI key", [&, target = element] { target->OnKey(key, down); });
    }
}

UiRoot& CreateUiRoot(Scene& scene, UiRootSettings settings, std::string name) {
    return scene.CreateObject(std::move(name)).AddComponent<UiRoot>(settings);
}

}  // namespace Engine
