#pragma once

#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

// One line of text in the game's font, centred vertically in its rectangle
// and aligned horizontally to its left edge, centre or right edge. The text
// may run past the rectangle; nothing is cut.
class UiLabel final : public UiGraphic {
public:
    std::string Text;
    // Pixel height of the type in canvas units; scaled with the label.
    float FontSize = 32.0f;
    TextAlign Align = TextAlign::Center;

protected:
    void Draw(DrawList2D& out, const UiPlacement& placement) override;
};

// Where a label's baseline starts for a placement: the text anchor the draw
// list takes, with `fontHeight` in window units.
glm::vec2 LabelBaselineAnchor(const UiRect& screen, float fontHeight, TextAlign align);

}  // namespace Engine
