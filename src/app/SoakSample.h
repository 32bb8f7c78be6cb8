#pragma once

#include <cstddef>
#include <cstdint>

namespace Heapfield {

// What was alive at one level's start: the level's place in the run (1 for
// the first level begun), the simulated second, the scene objects in memory
// and how many of them are parked (kept for reuse by the game-wide pools and
// the crystal stock, which park their idle objects inactive at the top of
// the scene), the registered callbacks, the pending timers, the running
// tweens and the process's resident memory.
struct SoakSample {
    std::size_t Level;
    std::int32_t LevelIndex;
    double SimSeconds;
    std::size_t SceneObjects;
    std::size_t Parked;
    std::size_t Registrations;
    std::size_t Timers;
    std::size_t Tweens;
    double ResidentMb;
};

}  // namespace Heapfield
