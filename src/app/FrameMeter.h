#pragma once

#include <deque>

#include "engine/time/Ticks.h"

namespace Heapfield {

// The frame figures of the F3 panel, from each frame's period (start to
// start on the window's clock): the last frame, the worst of the last second
// and the average over the last whole half second. Its memory is bounded by
// the frames of one second.
class FrameMeter {
public:
    // A frame that took `took` and ended at `end`; ends never go back.
    void Add(Engine::Ticks end, Engine::Ticks took);

    double LastMs() const { return Milliseconds(_last); }
    double WorstOfLastSecondMs() const { return _worst.empty() ? 0.0 : Milliseconds(_worst.front().Took); }
    // 0 until half a second of frames has passed.
    double AverageMs() const { return _averageMs; }

private:
    struct Frame {
        Engine::Ticks End;
        Engine::Ticks Took;
    };
    static double Milliseconds(Engine::Ticks ticks) { return static_cast<double>(ticks) / 1e6; }

    Engine::Ticks _last = 0;
    // The frames of the last second that no later one outlasts, longest first.
    std::deque<Frame> _worst;
    Engine::Ticks _sum = 0;
    int _count = 0;
    double _averageMs = 0;
};

}  // namespace Heapfield
