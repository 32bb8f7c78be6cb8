/*
 * Turns anchors, pivot, size and the object's local position into a rectangle, and enlists each UI
 * element with the RectTransform of its object, adding one where there is none.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"

namespace Engine {

glm::vec2 RectTransform::Offset() const {
    const glm::vec3& position = Object().LocalPosition();
    return {position.x, position.y};
}

void RectTransform::SetOffset(glm::vec2 offset) {
    Object().SetLocalPosition({offset.x, offset.y, Object().LocalPosition().z});
}

UiRect RectTransform::LayoutIn(const UiRect& parent) const {
    const glm::vec2 parentSize = parent.Size();
    // With the default fields, no offset and a 200 by 100 parent at the origin, the anchor box
    // shrinks to the point (100, 50) and the rectangle runs from (50, 0) to (150, 100).
    const glm::vec2 boxMin = parent.Min + AnchorMin * parentSize;
    const glm::vec2 boxSize = (AnchorMax - AnchorMin) * parentSize;
    const glm::vec2 size = boxSize + Size;
    const glm::vec2 pivotPoint = boxMin + Pivot * boxSize + Offset();
    const glm::vec2 min = pivotPoint - Pivot * size;
    return {min, min + size};
}

void UiElement::OnAdded() {
    auto* rect = Object().GetComponent<RectTransform>();
    if (rect == nullptr) rect = &Object().AddComponent<RectTransform>();
    rect->_elements.push_back(this);
}

}  // namespace Engine
