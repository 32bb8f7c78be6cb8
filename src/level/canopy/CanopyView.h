#pragma once

#include <vector>

#include "engine/render/Opacity.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "level/canopy/BoundingSphere.h"

namespace Tidewren {

// A tree's crown: every mesh of its object and of the objects below it,
// which fade together while the crown hides the player (CanopyFadePM). Put
// it on the object holding the leaves, not on the whole tree, so that the
// trunk stays solid.
class CanopyView final : public Engine::Component {
public:
    // Finds the crown's meshes, gives each an Opacity (keeping one it has)
    // and measures each mesh's sphere, and the sphere around them all, where
    // they stand now. The first call does it, later ones keep what it found:
    // the level binds its crowns once they are all built, and trees do not
    // walk.
    void Bind();
    bool IsBound() const { return _bound; }
    // In world space, as measured by Bind.
    const BoundingSphere& Bounds() const { return _bounds; }
    // Whether one of the crown's meshes, each taken as its sphere, stands in
    // the way of seeing `point` from `eye` (SphereHidesPoint).
    bool Hides(const glm::vec3& eye, const glm::vec3& point, float margin) const;

    // 1 solid, less to see through; every mesh of the crown takes it.
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);

private:
    std::vector<Engine::ComponentHandle<Engine::Opacity>> _opacities;
    std::vector<BoundingSphere> _parts;
    BoundingSphere _bounds;
    float _alpha = 1.0f;
    bool _bound = false;
};

// "CanopyView" (no parameters).
void RegisterCanopyView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
