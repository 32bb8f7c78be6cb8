#pragma once

#include "engine/ui/UiGraphic.h"

namespace Engine {

// A filled rectangle with rounded corners over the whole of its rectangle.
class UiPanel final : public UiGraphic {
public:
    // In canvas units; scaled with the panel, clamped to half its short side.
    float CornerRadius = 0.0f;

protected:
    void Draw(DrawList2D& out, const UiPlacement& placement) override;
};

}  // namespace Engine
