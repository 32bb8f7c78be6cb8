#include "app/WalkGrid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Heapfield {

WalkGrid::WalkGrid(glm::vec2 min, glm::vec2 max, float cellSize)
    : _min(min), _cell(cellSize),
      _size(std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cellSize))),
            std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cellSize)))),
      _blocked(static_cast<std::size_t>(_size.x) * static_cast<std::size_t>(_size.y), 0) {}

void WalkGrid::Build(Engine::PhysicsWorld& physics, float walkerRadius, const Engine::SceneObject* walker) {
    std::array<Engine::Collider*, 32> found{};
    for (int y = 0; y < _size.y; ++y) {
        for (int x = 0; x < _size.x; ++x) {
            const std::size_t count = physics.OverlapSphere(CentreOf({x, y}), walkerRadius + 0.1f, found);
            bool blocked = false;
            for (std::size_t i = 0; i < count && !blocked; ++i) {
                const Engine::SceneObject& owner = found[i]->Object();
                blocked = !found[i]->IsTrigger() && &owner != walker;
            }
            _blocked[Index({x, y})] = blocked ? 1 : 0;
        }
    }
}

bool WalkGrid::IsFree(glm::ivec2 cell) const { return Inside(cell) && _blocked[Index(cell)] == 0; }

std::optional<glm::ivec2> WalkGrid::CellOf(const glm::vec3& position) const {
    const glm::ivec2 cell(static_cast<int>(std::floor((position.x - _min.x) / _cell)),
                          static_cast<int>(std::floor((position.z - _min.y) / _cell)));
    if (!Inside(cell)) return std::nullopt;
    return cell;
}

glm::vec3 WalkGrid::CentreOf(glm::ivec2 cell) const {
    return {_min.x + (static_cast<float>(cell.x) + 0.5f) * _cell, 0.0f,
            _min.y + (static_cast<float>(cell.y) + 0.5f) * _cell};
}

std::optional<glm::ivec2> WalkGrid::NearestFree(const glm::vec3& position) const {
    std::optional<glm::ivec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int y = 0; y < _size.y; ++y) {
        for (int x = 0; x < _size.x; ++x) {
            if (!IsFree({x, y})) continue;
            const glm::vec3 offset = CentreOf({x, y}) - position;
            const float distance = offset.x * offset.x + offset.z * offset.z;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = glm::ivec2(x, y);
            }
        }
    }
    return best;
}

// Breadth-first over 8-neighbours; diagonal steps need both side cells free.
std::vector<glm::vec3> WalkGrid::FindPath(const glm::vec3& from, const glm::vec3& to) const {
    const auto start = NearestFree(from);
    const auto goal = NearestFree(to);
    if (!start || !goal) return {};
    std::vector<int> previous(_blocked.size(), -1);
    std::queue<glm::ivec2> open;
    previous[Index(*start)] = static_cast<int>(Index(*start));
    open.push(*start);
    while (!open.empty() && previous[Index(*goal)] < 0) {
        const glm::ivec2 at = open.front();
        open.pop();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::ivec2 next = at + glm::ivec2(dx, dy);
                if ((dx == 0 && dy == 0) || !IsFree(next) || previous[Index(next)] >= 0) continue;
                if (dx != 0 && dy != 0 && (!IsFree(at + glm::ivec2(dx, 0)) || !IsFree(at + glm::ivec2(0, dy)))) continue;
                previous[Index(next)] = static_cast<int>(Index(at));
                open.push(next);
            }
        }
    }
    if (previous[Index(*goal)] < 0) return {};
    std::vector<glm::vec3> path;
    for (int index = static_cast<int>(Index(*goal));;) {
        const glm::ivec2 cell(index % _size.x, index / _size.x);
        path.push_back(CentreOf(cell));
        if (index == previous[static_cast<std::size_t>(index)]) break;
        index = previous[static_cast<std::size_t>(index)];
    }
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace Heapfield
