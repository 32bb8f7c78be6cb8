#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DrawList2D.h"
#include "engine/scene/Component.h"
#include "engine/tween/IAlphaTarget.h"

namespace Engine {

// Text or a picture that floats over a world object, facing the screen
// (a "+3" pop-up, a price over a zone). Drawn over the world at the
// object's position plus Offset, centred; its alpha (a fade target) fades it.
class WorldLabel final : public Component, public IAlphaTarget {
public:
    float Alpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha); }

    std::string Text;
    float PixelHeight = 36.0f;
    glm::vec4 Color{1.0f};
    glm::vec3 Offset{0.0f};
    // An image drawn instead of (or, with text, left of) the text.
    TextureId Image = 0;
    float ImageSize = 48.0f;

private:
    float _alpha = 1.0f;
};

}  // namespace Engine
