#pragma once

#include <array>
#include <cstddef>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "app/WalkGrid.h"

namespace Engine {
class Collider;
class PhysicsWorld;
class SceneObject;
}  // namespace Engine

namespace Heapfield {

// A walk grid that is sampled again only when sampling could give another
// grid: a different rectangle, cell size, walker or walker radius, or a
// change to the solid colliders that reach into the rectangle (one added or
// taken away, moved, turned or resized: a zone that opens takes its locking
// collider away and brings its trader's stall). Triggers and the walker's
// own colliders block nothing, so they may come and go freely. A grid used
// again is the very grid a fresh sampling would give, cell for cell.
class WalkGridCache {
public:
    // The grid over [min, max] for `walker` (may be null); valid until the
    // next call.
    const WalkGrid& Grid(Engine::PhysicsWorld& physics, glm::vec2 min, glm::vec2 max, float cellSize,
                         float walkerRadius, const Engine::SceneObject* walker);

    // How many times the physics world was sampled cell by cell.
    std::size_t Samplings() const { return _samplings; }

private:
    // What the footprint of one solid collider is made of, as plain numbers:
    // its shape and sizes, where its centre stands, its turn and its scale.
    using Footprint = std::array<float, 19>;

    // The footprints of the solid colliders, other than the walker's, that
    // may overlap a cell of `grid`, in a fixed order.
    void Solids(Engine::PhysicsWorld& physics, const WalkGrid& grid, float walkerRadius,
                const Engine::SceneObject* walker, std::vector<Footprint>& out);

    std::optional<WalkGrid> _grid;
    glm::vec2 _min{0.0f}, _max{0.0f};
    float _cellSize = 0.0f;
    float _walkerRadius = 0.0f;
    const Engine::SceneObject* _walker = nullptr;
    std::vector<Footprint> _solids;
    std::vector<Footprint> _scratch;
    std::vector<Engine::Collider*> _found;
    std::size_t _samplings = 0;
};

}  // namespace Heapfield
