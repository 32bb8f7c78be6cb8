#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace Tidewren {

// The player's recent path, newest point first: a ring whose storage is
// taken once at construction, so recording a point never allocates. When
// full, a new point drops the oldest.
class TrailHistory {
public:
    // At least one point (a capacity of 0 is taken as 1).
    explicit TrailHistory(std::size_t capacity);

    void PushFront(const glm::vec3& point);

    std::size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }
    std::size_t Capacity() const { return _points.size(); }
    // 0 is the newest point, Count() - 1 the oldest; `index` < Count().
    const glm::vec3& operator[](std::size_t index) const {
        return _points[(_newest + index) % _points.size()];
    }

private:
    std::vector<glm::vec3> _points;
    std::size_t _newest = 0;
    std::size_t _count = 0;
};

}  // namespace Tidewren
