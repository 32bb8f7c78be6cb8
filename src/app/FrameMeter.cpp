/*
 * Keeps frame times in a queue of falling lengths, so the worst is at its front: 16, 30 and 20 ms
 * in turn leave 30 and 20.
 */
#include "app/FrameMeter.h"

namespace Heapfield {

void FrameMeter::Add(Engine::Ticks end, Engine::Ticks took) {
    _last = took;
    while (!_worst.empty() && _worst.back().Took <= took) _worst.pop_back();
    // Its end lies after the cutoff, so the loop below stops here at the latest and never empties
    // the queue.
    _worst.push_back({end, took});
    while (_worst.front().End <= end - Engine::TicksPerSecond) _worst.pop_front();

    _sum += took;
    ++_count;
    if (_sum >= Engine::TicksPerSecond / 2) {
        _averageMs = Milliseconds(_sum) / _count;
        _sum = 0;
        _count = 0;
    }
}

}  // namespace Heapfield
