/*
 * Turns a call per frame into one sample per level by remembering the level last seen and whether
 * it has been sampled. A new sample gathers its counts from the scene, the scheduler, the tween
 * runner and the process as they stand in that call. The first three are held by reference, so
 * they must outlive the sampler.
 */
#include "app/SoakSampler.h"

#include "engine/core/LiveRegistrations.h"
#include "engine/loop/Scheduler.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"
#include "game/GameEntity.h"

namespace Heapfield {
namespace {

std::size_t TreeSize(const Engine::SceneObject& object) {
    std::size_t size = 1;
    for (std::size_t i = 0; i < object.ChildCount(); ++i) size += TreeSize(object.Child(i));
    return size;
}

// Only the roots' own active flags are tested: an inactive root with two leaf children adds 3,
// while an inactive child under an active root adds nothing.
std::size_t ParkedObjects(const Engine::Scene& scene) {
    std::size_t parked = 0;
    for (std::size_t i = 0; i < scene.RootCount(); ++i) {
        const Engine::SceneObject& root = scene.Root(i);
        if (!root.IsActiveSelf()) parked += TreeSize(root);
    }
    return parked;
}

}  // namespace

SoakSampler::SoakSampler(const Engine::Scene& scene, const Engine::Scheduler& scheduler,
                         const Engine::TweenRunner& tweens, std::size_t expectedLevels)
    : _scene(scene), _scheduler(scheduler), _tweens(tweens) {
    _samples.reserve(expectedLevels);
}

void SoakSampler::Watch(const Tidewren::GameEntity& game, const Engine::FrameTime& time) {
    const Tidewren::LevelEntity* level = game.CurrentLevel();
    // A change to null also clears the flag, so the next level starts unsampled.
    if (level != _level) {
        _level = level;
        _sampled = false;
    }
    // An unbuilt level leaves the flag clear, so later frames try again.
    if (level == nullptr || _sampled || !level->IsBuilt()) return;
    _sampled = true;
    // A reading that cannot be had is recorded as 0 MB.
    const std::uint64_t resident = Engine::ResidentBytes().value_or(0);
    // Level is taken before the append, so the sample at index i holds level i + 1.
    _samples.push_back(SoakSample{.Level = _samples.size() + 1,
                                  .LevelIndex = game.LevelIndex(),
                                  .SimSeconds = time.TimeSeconds(),
                                  .SceneObjects = Engine::SceneObject::LiveInstances(),
                                  .Parked = ParkedObjects(_scene),
                                  .Registrations = Engine::LiveRegistrations::Count(),
                                  .Timers = _scheduler.PendingTimers(),
                                  .Tweens = _tweens.ActiveCount(),
                                  .ResidentMb = static_cast<double>(resident) / (1024.0 * 1024.0)});
}

}  // namespace Heapfield
