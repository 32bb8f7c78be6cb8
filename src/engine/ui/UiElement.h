#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class DrawList2D;
class UiGraphic;

// Where an element stands in the latest layout: its rectangle in window
// units and how many window units one of its own canvas units spans (the
// canvas scale times the local scales of it and its parents).
struct UiPlacement {
    UiRect Screen;
    glm::vec2 Scale{1.0f};
};

// A part of the UI on a scene object under a UiRoot: something drawn, a
// receiver of pointers and keys, or both. Adding one to an object gives the
// object a RectTransform if it has none. Elements take part only while live
// (enabled, object active and alive) and only below a UiRoot.
class UiElement : public Component {
public:
    // Input receivers answer a layer of at least 0: a pointer going down is
    // offered to the receivers of the highest layer first, the top-most drawn
    // first within a layer. -1: not a receiver.
    static constexpr int NotAReceiver = -1;
    static constexpr int AreaLayer = 0;     // catch-all areas (the joystick)
    static constexpr int ControlLayer = 1;  // buttons and blockers
    virtual int InputLayer() const { return NotAReceiver; }

protected:
    friend class UiRoot;

    // Joins the object's RectTransform; elements that need set-up do it elsewhere.
    void OnAdded() final;

    // The element as a graphic, for the layout's visibility test, or null.
    virtual const UiGraphic* AsGraphic() const { return nullptr; }

    // Called in every layout pass before the object's rectangle is laid
    // out, while the element is live: the moment to size it from content.
    virtual void BeforeLayout() {}

    // Appends what the element shows; called in draw order (parents before
    // children, an object's elements in order of addition).
    virtual void Draw(DrawList2D& /*out*/, const UiPlacement& /*placement*/) {}

    // The top-most receiver under a pointer going down decides: it takes the
    // pointer, or declines it (a button already pressed by another finger,
    // the joystick while it follows another) and the pointer goes nowhere.
    virtual bool WantsPointer() const { return true; }
    // The pointer went down on the element; it now receives that pointer's
    // moves and its release. Positions in window units.
    virtual void OnPointerDown(std::int64_t /*pointer*/, glm::vec2 /*position*/, const UiPlacement& /*placement*/) {}
    virtual void OnPointerMove(std::int64_t /*pointer*/, glm::vec2 /*position*/) {}
    // `over`: released over the element while it is still shown.
    virtual void OnPointerUp(std::int64_t /*pointer*/, glm::vec2 /*position*/, bool /*over*/) {}
    // The pointer was taken away (the element stopped being shown, or the
    // pointer went down again without a release).
    virtual void OnPointerCancel(std::int64_t /*pointer*/) {}
    // Every key press and release reaches every live receiver.
    virtual void OnKey(std::string_view /*key*/, bool /*down*/) {}
};

}  // namespace Engine
