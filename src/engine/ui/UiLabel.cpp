#include "engine/ui/UiLabel.h"

#include <cmath>

namespace Engine {

namespace {

// The baseline sits this far below the middle, in type heights, so that the
// body of the letters (caps and x-height) looks centred.
constexpr float BaselineDrop = 0.35f;

}  // namespace

glm::vec2 LabelBaselineAnchor(const UiRect& screen, float fontHeight, TextAlign align) {
    const float y = screen.Center().y + fontHeight * BaselineDrop;
    switch (align) {
        case TextAlign::Left: return {screen.Min.x, y};
        case TextAlign::Right: return {screen.Max.x, y};
        case TextAlign::Center: break;
    }
    return {screen.Center().x, y};
}

void UiLabel::Draw(DrawList2D& out, const UiPlacement& placement) {
    const glm::vec4 color = DrawColor();
    const float height = FontSize * std::abs(placement.Scale.y);
    if (color.a <= 0.0f || Text.empty() || !(height > 0.0f)) return;
    out.Text(Text, LabelBaselineAnchor(placement.Screen, height, Align), height, color, Align);
}

}  // namespace Engine
