/*
 * Draws a filled rounded rectangle over its placed area, skipping one that is fully transparent or
 * has no area.
 */
#include "engine/ui/UiPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawList2D.h"

namespace Engine {

void UiPanel::Draw(DrawList2D& out, const UiPlacement& placement) {
    const glm::vec4 color = DrawColor();
    if (color.a <= 0.0f || !placement.Screen.HasArea()) return;
    const glm::vec2 size = placement.Screen.Size();
    const float scale = std::min(std::abs(placement.Scale.x), std::abs(placement.Scale.y));
    // A 100 by 20 panel with radius 30 at scale 1 gets 10.
    const float radius = std::min(CornerRadius * scale, 0.5f * std::min(size.x, size.y));
    out.Rect(placement.Screen.Min, placement.Screen.Max, color, radius);
}

}  // namespace Engine
