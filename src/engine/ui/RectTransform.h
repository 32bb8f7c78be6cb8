#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class UiRoot;

// The rectangle of a UI object, in canvas units with y down, relative to the
// rectangle of its parent (for a child of the UiRoot: the whole canvas):
//
//   anchor box  = parent.Min + AnchorMin * parent.Size .. parent.Min + AnchorMax * parent.Size
//   size        = anchor box size + Size
//   pivot point = anchor box Min + Pivot * anchor box size + offset
//   rectangle   = pivot point - Pivot * size .. + size
//
// Anchors and the pivot are fractions, (0, 0) the top left. The offset is the
// object's local position (x, y), so position tweens move UI objects; the
// object's local scale (x, y) scales the rectangle and its children about the
// pivot, so scale tweens pulse them. With AnchorMin == AnchorMax, Size is the
// plain size; with stretched anchors it is added to the anchor box (0: fill it).
class RectTransform final : public Component {
public:
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 Size{100.0f};

    void SetAnchor(glm::vec2 anchor) { AnchorMin = AnchorMax = anchor; }
    glm::vec2 Offset() const;
    void SetOffset(glm::vec2 offset);

    // This rectangle inside a parent rectangle, before scales and followers.
    UiRect LayoutIn(const UiRect& parent) const;

    // The latest layout of the root it was shown by: window units.
    const UiPlacement& Placement() const { return _placement; }

private:
    friend class UiRoot;
    friend class UiElement;

    std::vector<UiElement*> _elements;  // of this object, in order of addition
    UiPlacement _placement;
    const UiRoot* _shownBy = nullptr;
    std::uint64_t _shownInPass = 0;
};

}  // namespace Engine
