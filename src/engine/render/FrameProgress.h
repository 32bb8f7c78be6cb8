#pragma once

#include <cstdint>

namespace Engine {

// How far the game runs ahead of the GPU: frames handed to the GL (each
// fenced after its swap) and frames the GL is known, by their fences, to have
// finished drawing.
struct FrameProgress {
    std::int64_t Submitted = 0;
    std::int64_t Finished = 0;
    // Frames unfinished as the last one was handed over, and the most there
    // ever were.
    int InFlight = 0;
    int MaxInFlight = 0;
};

}  // namespace Engine
