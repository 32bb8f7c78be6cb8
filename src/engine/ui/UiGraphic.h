#pragma once

#include <algorithm>

#include <glm/vec4.hpp>

#include "engine/tween/IAlphaTarget.h"
#include "engine/ui/UiElement.h"

namespace Engine {

// An element that is drawn with a colour and fades: Alpha multiplies the
// colour's own alpha, so a fade keeps the authored translucency.
class UiGraphic : public UiElement, public IAlphaTarget {
public:
    glm::vec4 Color{1.0f};

    float Alpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = std::clamp(alpha, 0.0f, 1.0f); }
    // The colour it is drawn with; alpha 0 means it is not seen at all.
    glm::vec4 DrawColor() const { return {Color.r, Color.g, Color.b, Color.a * _alpha}; }

protected:
    const UiGraphic* AsGraphic() const final { return this; }

private:
    float _alpha = 1.0f;
};

}  // namespace Engine
