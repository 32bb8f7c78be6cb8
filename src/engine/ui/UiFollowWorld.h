#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/ObjectHandle.h"
#include "engine/ui/UiElement.h"

namespace Engine {

// Pins its object's rectangle to a world object on screen: in every layout
// (each rendered frame, and before input is handled) the rectangle's pivot
// goes to where the target's position plus WorldOffset is seen through the
// scene's camera, whatever its anchors and offset say. While the point is
// behind the camera or past its far plane the object and its children are
// not shown. Without a live target it lays out as usual.
class UiFollowWorld final : public UiElement {
public:
    glm::vec3 WorldOffset{0.0f};

    void SetTarget(ObjectHandle target) { _target = std::move(target); }
    const ObjectHandle& Target() const { return _target; }

    // From the latest layout: whether the point was in view, and its depth
    // (0 at the near plane, 1 at the far plane).
    bool IsInView() const { return _inView; }
    float Depth() const { return _depth; }

private:
    friend class UiRoot;

    ObjectHandle _target;
    bool _inView = false;
    float _depth = 0.0f;
};

}  // namespace Engine
