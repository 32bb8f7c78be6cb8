#pragma once

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/tween/IAlphaTarget.h"

namespace Engine {

// How opaque an object's mesh is drawn, 0 (invisible) to 1; fades tween it.
class Opacity final : public Component, public IAlphaTarget {
public:
    explicit Opacity(float alpha = 1.0f) : _alpha(std::clamp(alpha, 0.0f, 1.0f)) {}
    float Alpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = std::clamp(alpha, 0.0f, 1.0f); }

private:
    float _alpha;
};

}  // namespace Engine
