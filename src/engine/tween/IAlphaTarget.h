#pragma once

namespace Engine {

// Something whose opacity a fade drives: text labels and images. Alpha is in
// [0, 1]; an implementation may clamp what it is given (an overshooting ease
// goes past the ends).
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace Engine
