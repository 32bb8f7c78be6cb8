/*
 * Fills the ring backwards, so that reading forwards from _newest goes from new to old: with
 * capacity 4 the first point lands in slot 3, the next in slot 2.
 */
#include "level/trail/TrailHistory.h"

#include <algorithm>

namespace Tidewren {

TrailHistory::TrailHistory(std::size_t capacity)
    : _points(std::max<std::size_t>(capacity, 1), glm::vec3(0.0f)) {}

void TrailHistory::PushFront(const glm::vec3& point) {
    // Adding the size before taking 1 keeps the unsigned index from wrapping at slot 0.
    _newest = (_newest + _points.size() - 1) % _points.size();
    _points[_newest] = point;
    if (_count < _points.size()) ++_count;
}

}  // namespace Tidewren
