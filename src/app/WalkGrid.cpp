#include "app/WalkGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"

namespace Heapfield {
namespace {

// A cell is sampled with a circle this much wider than the walker.
constexpr float QueryMargin = 0.1f;
// How far from the edge of a footprint a cell must stand to be judged
// without asking the physics world: far beyond the rounding of its own
// tests and of its boxes' corners (0.01 m).
constexpr float ShortcutMargin = 0.05f;

enum class Verdict : std::uint8_t { Free = 0, Ask = 1, Blocked = 2 };

// What a solid collider covers on the ground, as the physics world places
// it: a circle (spheres and capsules) or a box turned by its yaw.
struct Footprint {
    glm::vec2 Centre{0.0f};
    // Half the size of the square-cornered box round it, along x and z.
    glm::vec2 Extent{0.0f};
    bool Round = false;
    float Radius = 0.0f;
    glm::vec2 Half{0.0f};
    // The box's local x axis on the ground; zero for a box standing on end,
    // which is judged by its extent alone.
    glm::vec2 Axis{0.0f};
};

// The smallest size a footprint keeps in the physics world.
constexpr float MinExtent = 0.001f;

Footprint FootprintOf(const Engine::Collider& collider) {
    const Engine::SceneObject& object = collider.Object();
    const Engine::ColliderDesc& desc = collider.Desc();
    const glm::vec3 scale = glm::abs(object.LossyScale());
    const glm::vec3 centre = object.TransformPoint(desc.Center);
    Footprint footprint;
    footprint.Centre = {centre.x, centre.z};
    if (desc.Shape != Engine::ColliderShape::Box) {
        footprint.Round = true;
        footprint.Radius = std::max(desc.Radius * std::max(scale.x, scale.z), MinExtent);
        footprint.Extent = glm::vec2(footprint.Radius);
        return footprint;
    }
    const glm::vec2 size(desc.Size.x * scale.x, desc.Size.z * scale.z);
    footprint.Half = glm::max(size * 0.5f, glm::vec2(MinExtent));
    const glm::vec3 x = object.Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    const float length = std::sqrt(x.x * x.x + x.z * x.z);
    if (length > 1e-3f) {
        footprint.Axis = glm::vec2(x.x, x.z) / length;
        const glm::vec2 a = glm::abs(footprint.Axis);
        footprint.Extent = {a.x * footprint.Half.x + a.y * footprint.Half.y,
                            a.y * footprint.Half.x + a.x * footprint.Half.y};
    } else {
        footprint.Extent = glm::vec2(glm::length(footprint.Half));
    }
    return footprint;
}

// Whether a circle of `reach` round `point` surely misses the footprint,
// surely overlaps it, or lies too near its edge to tell.
Verdict Judge(const Footprint& footprint, glm::vec2 point, float reach) {
    const glm::vec2 offset = point - footprint.Centre;
    if (footprint.Round) {
        const float distance = glm::length(offset);
        if (distance > footprint.Radius + reach + ShortcutMargin) return Verdict::Free;
        if (distance < footprint.Radius + reach - ShortcutMargin) return Verdict::Blocked;
        return Verdict::Ask;
    }
    if (footprint.Axis == glm::vec2(0.0f)) {
        const bool clear = glm::length(offset) > glm::length(footprint.Half) + reach + ShortcutMargin;
        return clear ? Verdict::Free : Verdict::Ask;
    }
    const glm::vec2 across(-footprint.Axis.y, footprint.Axis.x);
    const glm::vec2 local = glm::abs(glm::vec2(glm::dot(offset, footprint.Axis), glm::dot(offset, across)));
    const auto outside = [&local](glm::vec2 half) {
        return glm::length(glm::max(local - half, glm::vec2(0.0f)));
    };
    if (outside(footprint.Half) > reach + ShortcutMargin) return Verdict::Free;
    const glm::vec2 inner = footprint.Half - glm::vec2(ShortcutMargin);
    if (inner.x > 0.0f && inner.y > 0.0f && outside(inner) < reach - ShortcutMargin) return Verdict::Blocked;
    return Verdict::Ask;
}

}  // namespace

WalkGrid::WalkGrid(glm::vec2 min, glm::vec2 max, float cellSize)
    : _min(min), _cell(cellSize),
      _size(std::max(1, static_cast<int>(std::ceil((max.x - min.x) / cellSize))),
            std::max(1, static_cast<int>(std::ceil((max.y - min.y) / cellSize)))),
      _blocked(static_cast<std::size_t>(_size.x) * static_cast<std::size_t>(_size.y), 0) {}

void WalkGrid::Build(Engine::PhysicsWorld& physics, float walkerRadius, const Engine::SceneObject* walker) {
    const float reach = walkerRadius + QueryMargin;
    // Room for every live collider: with a fixed few, a cell crowded with
    // triggers could hide the solid beneath them.
    std::vector<Engine::Collider*> found(std::max<std::size_t>(physics.ColliderCount(), 1));
    const glm::vec2 middle = 0.5f * (Min() + Max());
    const float round = 0.5f * glm::length(Max() - Min()) + reach + 1.0f;
    const std::size_t near = physics.OverlapSphere(glm::vec3(middle.x, 0.0f, middle.y), round, found);
    std::vector<Footprint> solids;
    for (std::size_t i = 0; i < near; ++i) {
        if (!found[i]->IsTrigger() && &found[i]->Object() != walker) solids.push_back(FootprintOf(*found[i]));
    }
    // Each solid judges the cells it may reach; a cell none judges is free.
    std::vector<Verdict> verdicts(_blocked.size(), Verdict::Free);
    for (const Footprint& solid : solids) {
        const glm::vec2 extent = solid.Extent + glm::vec2(reach + ShortcutMargin);
        const glm::ivec2 low(glm::floor((solid.Centre - extent - _min) / _cell));
        const glm::ivec2 high(glm::floor((solid.Centre + extent - _min) / _cell));
        for (int y = std::max(low.y, 0); y <= std::min(high.y, _size.y - 1); ++y) {
            for (int x = std::max(low.x, 0); x <= std::min(high.x, _size.x - 1); ++x) {
                Verdict& verdict = verdicts[Index({x, y})];
                if (verdict == Verdict::Blocked) continue;
                const glm::vec3 centre = CentreOf({x, y});
                verdict = std::max(verdict, Judge(solid, {centre.x, centre.z}, reach));
            }
        }
    }
    // What the footprints could not settle the physics world answers.
    for (int y = 0; y < _size.y; ++y) {
        for (int x = 0; x < _size.x; ++x) {
            const Verdict verdict = verdicts[Index({x, y})];
            if (verdict != Verdict::Ask) {
                _blocked[Index({x, y})] = verdict == Verdict::Blocked ? 1 : 0;
                continue;
            }
            const std::size_t count = physics.OverlapSphere(CentreOf({x, y}), reach, found);
            bool blocked = false;
            for (std::size_t i = 0; i < count && !blocked; ++i) {
                blocked = !found[i]->IsTrigger() && &found[i]->Object() != walker;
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

float WalkGrid::SquaredDistance(glm::ivec2 cell, const glm::vec3& position) const {
    const glm::vec3 offset = CentreOf(cell) - position;
    return offset.x * offset.x + offset.z * offset.z;
}

// Ring by ring outwards from the cell under `position` (or the nearest
// edge cell), until no cell further out can be as near as the best found;
// among equally near cells the first in row order wins.
std::optional<glm::ivec2> WalkGrid::NearestFree(const glm::vec3& position) const {
    if (!std::isfinite(position.x) || !std::isfinite(position.z)) return std::nullopt;
    const glm::vec2 at((position.x - _min.x) / _cell, (position.z - _min.y) / _cell);
    const glm::vec2 last(_size - 1);
    const glm::ivec2 origin(glm::clamp(glm::floor(at), glm::vec2(0.0f), last));
    std::optional<glm::ivec2> best;
    float bestDistance = std::numeric_limits<float>::max();
    std::size_t bestIndex = 0;
    const auto offer = [&](glm::ivec2 cell) {
        if (!IsFree(cell)) return;
        const float distance = SquaredDistance(cell, position);
        const std::size_t index = Index(cell);
        if (distance < bestDistance || (best && distance == bestDistance && index < bestIndex)) {
            bestDistance = distance;
            bestIndex = index;
            best = cell;
        }
    };
    for (int r = 0;; ++r) {
        const glm::ivec2 low = glm::max(origin - r, glm::ivec2(0));
        const glm::ivec2 high = glm::min(origin + r, _size - 1);
        for (int x = low.x; x <= high.x; ++x) {
            if (origin.y - r >= 0) offer({x, origin.y - r});
            if (r > 0 && origin.y + r < _size.y) offer({x, origin.y + r});
        }
        for (int y = std::max(origin.y - r + 1, 0); y <= std::min(origin.y + r - 1, _size.y - 1); ++y) {
            if (r > 0 && origin.x - r >= 0) offer({origin.x - r, y});
            if (r > 0 && origin.x + r < _size.x) offer({origin.x + r, y});
        }
        // The nearest any cell beyond this ring can lie, side by side.
        float beyond = std::numeric_limits<float>::max();
        const glm::ivec2 after = origin + r + 1, before = origin - r - 1;
        if (after.x < _size.x) beyond = std::min(beyond, CentreOf({after.x, 0}).x - position.x);
        if (before.x >= 0) beyond = std::min(beyond, position.x - CentreOf({before.x, 0}).x);
        if (after.y < _size.y) beyond = std::min(beyond, CentreOf({0, after.y}).z - position.z);
        if (before.y >= 0) beyond = std::min(beyond, position.z - CentreOf({0, before.y}).z);
        if (beyond == std::numeric_limits<float>::max()) break;  // the rings cover the grid
        // A millimetre over the rounding of the distances compared.
        if (best && beyond > 0.0f && beyond > std::sqrt(bestDistance) + 1e-3f) break;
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

WalkGrid::Reach WalkGrid::ReachFrom(const glm::vec3& from) const {
    std::vector<std::uint8_t> reached(_blocked.size(), 0);
    const auto start = NearestFree(from);
    if (!start) return Reach(*this, std::move(reached));
    std::vector<glm::ivec2> open{*start};
    reached[Index(*start)] = 1;
    while (!open.empty()) {
        const glm::ivec2 at = open.back();
        open.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const glm::ivec2 next = at + glm::ivec2(dx, dy);
                if ((dx == 0 && dy == 0) || !IsFree(next) || reached[Index(next)] != 0) continue;
                const bool cutsCorner = dx != 0 && dy != 0 &&
                                        (!IsFree(at + glm::ivec2(dx, 0)) || !IsFree(at + glm::ivec2(0, dy)));
                if (cutsCorner) continue;
                reached[Index(next)] = 1;
                open.push_back(next);
            }
        }
    }
    return Reach(*this, std::move(reached));
}

std::optional<glm::vec3> WalkGrid::Reach::End(const glm::vec3& to) const {
    const auto goal = _grid->NearestFree(to);
    if (!goal || _reached[_grid->Index(*goal)] == 0) return std::nullopt;
    return _grid->CentreOf(*goal);
}

}  // namespace Heapfield
