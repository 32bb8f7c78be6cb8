#include "engine/platform/ProcessClock.h"

#include <chrono>

namespace Engine {
namespace {

// Taken during static initialisation, once this file is linked in.
const std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();

}  // namespace

Ticks SinceProcessStart() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                                processStart)
        .count();
}

}  // namespace Engine
