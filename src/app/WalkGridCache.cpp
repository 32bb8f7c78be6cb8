/*
 * Keeps the last walk grid and hands it out again while the request and the solids around it stay
 * the same, which costs one sphere query and a sort instead of a new sampling. Solids describes
 * the surroundings as a sorted list of numbers, and Grid compares that list with the one stored at
 * the last build. The returned reference holds only until a call that builds anew.
 */
#include "app/WalkGridCache.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Heapfield {

const WalkGrid& WalkGridCache::Grid(Engine::PhysicsWorld& physics, glm::vec2 min, glm::vec2 max,
                                    float cellSize, float walkerRadius, const Engine::SceneObject* walker) {
    // The floats must match exactly and the walker is compared by address; testing _grid first
    // keeps an empty cache from being dereferenced.
    const bool sameAsk = _grid && min == _min && max == _max && cellSize == _cellSize &&
                         walkerRadius == _walkerRadius && walker == _walker;
    if (sameAsk) {
        // The fresh list goes to _scratch so that _solids still holds the one to compare with.
        Solids(physics, *_grid, walkerRadius, walker, _scratch);
        if (_scratch == _solids)
            return *_grid;
    }
    // This destroys the old grid, and with it the ground under any Reach taken from it.
    _grid.emplace(min, max, cellSize);
    _grid->Build(physics, walkerRadius, walker);
    ++_samplings;
    _min = min;
    _max = max;
    _cellSize = cellSize;
    _walkerRadius = walkerRadius;
    _walker = walker;
    // Listed after the build because the query circle comes from the new grid's corners.
    Solids(physics, *_grid, walkerRadius, walker, _solids);
    return *_grid;
}

void WalkGridCache::Solids(Engine::PhysicsWorld& physics, const WalkGrid& grid, float walkerRadius,
                           const Engine::SceneObject* walker, std::vector<Footprint>& out) {
    out.clear();
    // One circle round every cell's own query circle (the grid samples with
    // a margin of 0.1 m beyond the walker's radius), and then some.
    const glm::vec2 middle = 0.5f * (grid.Min() + grid.Max());
    // Half the diagonal plus the radius and 1 m: a grid of 6 by 8 m and a radius of 0.5 m give 6.5
    // m.
    const float reach = 0.5f * glm::length(grid.Max() - grid.Min()) + walkerRadius + 1.0f;
    _found.resize(std::max<std::size_t>(physics.ColliderCount(), 1));
    const std::size_t count = physics.OverlapSphere(glm::vec3(middle.x, 0.0f, middle.y), reach, _found);
    for (std::size_t i = 0; i < count; ++i) {
        const Engine::Collider& collider = *_found[i];
        const Engine::SceneObject& object = collider.Object();
        if (collider.IsTrigger() || &object == walker)
            continue;
        const Engine::ColliderDesc& desc = collider.Desc();
        const glm::vec3 centre = object.TransformPoint(desc.Center);
        const glm::quat turn = object.Rotation();
        const glm::vec3 scale = object.LossyScale();
        // Holds the collider's own shape as well as its placement in the world, so a move, turn,
        // rescale or resize makes the lists differ. A solid inside the circle but clear of the
        // cells counts too, at the price of a rebuild that changes nothing.
        out.push_back({static_cast<float>(desc.Shape), desc.Center.x, desc.Center.y, desc.Center.z,
                       desc.Size.x, desc.Size.y, desc.Size.z, desc.Radius, desc.Height, centre.x, centre.y,
                       centre.z, turn.w, turn.x, turn.y, turn.z, scale.x, scale.y, scale.z});
    }
    // The broad phase's order changes as other colliders move.
    std::sort(out.begin(), out.end());
}

}  // namespace Heapfield
