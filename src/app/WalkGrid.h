#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class PhysicsWorld;
class SceneObject;
}  // namespace Engine

namespace Heapfield {

// Where a character of a given radius can stand on the ground, on a square
// grid over a rectangle of the x-z plane: a cell is blocked when a solid
// collider (not a trigger, not the walker itself) overlaps a circle of the
// walker's radius plus 0.1 m around the cell's centre, as the physics
// world's sphere query tells it. Paths go through free cells between
// 8-neighbours, never cutting a blocked corner.
class WalkGrid {
public:
    WalkGrid(glm::vec2 min, glm::vec2 max, float cellSize);

    // Samples the physics world once; `walker` (may be null) is ignored.
    // Cells well inside or well clear of every solid footprint are settled
    // from the footprints themselves; only those near an edge are queried.
    void Build(Engine::PhysicsWorld& physics, float walkerRadius, const Engine::SceneObject* walker);

    // The corners of the cells it covers: `min`, and `max` rounded up to whole cells.
    glm::vec2 Min() const { return _min; }
    glm::vec2 Max() const { return _min + glm::vec2(_size) * _cell; }
    float CellSize() const { return _cell; }

    bool IsFree(glm::ivec2 cell) const;
    std::optional<glm::ivec2> CellOf(const glm::vec3& position) const;
    glm::vec3 CentreOf(glm::ivec2 cell) const;
    // The free cell whose centre is nearest to `position` on the ground (the
    // first in row order among equally near ones); none when none is free.
    std::optional<glm::ivec2> NearestFree(const glm::vec3& position) const;
    // Cell centres from `from` to `to` (both included), or empty when no
    // path exists; `to` is replaced by its nearest free cell.
    std::vector<glm::vec3> FindPath(const glm::vec3& from, const glm::vec3& to) const;

    // The cells a walk from `from` reaches, the way FindPath walks: for many
    // questions from one start, where FindPath would search again each time.
    class Reach {
    public:
        // Where FindPath(from, to) would end, or nullopt where it finds no way.
        std::optional<glm::vec3> End(const glm::vec3& to) const;

    private:
        friend class WalkGrid;
        Reach(const WalkGrid& grid, std::vector<std::uint8_t> reached)
            : _grid(&grid), _reached(std::move(reached)) {}
        const WalkGrid* _grid;
        std::vector<std::uint8_t> _reached;
    };
    // Valid while this grid lives and is not built again.
    Reach ReachFrom(const glm::vec3& from) const;

private:
    std::size_t Index(glm::ivec2 cell) const {
        return static_cast<std::size_t>(cell.y) * static_cast<std::size_t>(_size.x) + static_cast<std::size_t>(cell.x);
    }
    float SquaredDistance(glm::ivec2 cell, const glm::vec3& position) const;
    bool Inside(glm::ivec2 cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < _size.x && cell.y < _size.y; }

    glm::vec2 _min;
    float _cell;
    glm::ivec2 _size;
    std::vector<std::uint8_t> _blocked;
};

}  // namespace Heapfield
