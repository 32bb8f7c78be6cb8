#pragma once

#include <cstddef>
#include <vector>

#include "app/SoakSample.h"
#include "engine/time/FrameTime.h"

namespace Engine {
class Scene;
class Scheduler;
class TweenRunner;
}

namespace Tidewren {
class GameEntity;
class LevelEntity;
}

namespace Heapfield {

// Takes one SoakSample at each level's start, on the first frame that finds
// the level built, so that whatever its build made is counted and what the
// previous level left is gone or kept for good. Watch runs once per frame,
// between frames; it only appends to a vector reserved for `expectedLevels`.
class SoakSampler {
public:
    SoakSampler(const Engine::Scene& scene, const Engine::Scheduler& scheduler, const Engine::TweenRunner& tweens,
                std::size_t expectedLevels);
    void Watch(const Tidewren::GameEntity& game, const Engine::FrameTime& time);
    const std::vector<SoakSample>& Samples() const { return _samples; }

private:
    const Engine::Scene& _scene;
    const Engine::Scheduler& _scheduler;
    const Engine::TweenRunner& _tweens;
    const Tidewren::LevelEntity* _level = nullptr;
    bool _sampled = false;
    std::vector<SoakSample> _samples;
};

}  // namespace Heapfield
