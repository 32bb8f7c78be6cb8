#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/EngineServices.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/time/LoopSettings.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRunner.h"
#include "framework/BaseDisposable.h"
#include "level/trail/TrailHistory.h"

namespace Tidewren {

// Walks the trail's animals in single file along the player's path.
//
// Every fixed step, while the player moves (its movement is not zero), each
// animal closes TrailSpeed × step of the way to its point of the path, the
// TrailGap × k-th newest for the k-th animal (the oldest point while the
// path is shorter), and turns to face it; then the player's position is
// recorded. A standing player records nothing and freezes the file, and
// TrailIsMoving follows the player on the same step.
//
// An animal joining at the front stands where the front animal stood (the
// only animal: one unit behind the player; before any path: on the player),
// facing the player. If the player stands, every other animal takes one place
// back meanwhile, the last one a unit behind itself, in StepBackSeconds; a
// new step first completes the previous one, and walking on stops it where
// it stands.
//
// Without a player object nothing is recorded: animals stay where they were
// put (the origin) and never move. The step never allocates.
class TrailMoverPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        Engine::IReadOnlyReactiveProperty<glm::vec2>* PlayerMovement;
        Engine::ReactiveCollection<Engine::ObjectHandle>* AnimalsTransforms;
        Engine::ReactiveProperty<bool>* TrailIsMoving;
        // Points of the path between two animals (below 0 counts as 0).
        std::int32_t TrailGap;
        // Without Tweens the file steps back at once.
        const Tools::EngineServices* Services;
    };

    static constexpr std::size_t HistoryCapacity = 1000;
    // Share of the remaining way an animal closes per second (20 × 0.02 s:
    // four tenths per step).
    static constexpr float TrailSpeed = 20.0f;
    static constexpr float FixedStepSeconds =
        static_cast<float>(Engine::TicksToSeconds(Engine::LoopSettings{}.FixedStep));
    static constexpr double StepBackSeconds = 0.4;
    // Movements shorter than this (squared) are standing still.
    static constexpr float MinimalMovementSquared = 1e-10f;

    explicit TrailMoverPM(Ctx ctx);

    static bool IsMoving(glm::vec2 movement);

private:
    void OnFixedStep();
    void PlaceAnimals();
    void OnNewAnimalAdded(std::size_t index, const Engine::ObjectHandle& animal);
    void StepBackwards();
    void MoveBack(Engine::SceneObject& animal, const glm::vec3& position);
    // Ends the step back still running: at its end, or where it stands.
    void EndStepBackwards(bool complete);

    Ctx _ctx;
    TrailHistory _history{HistoryCapacity};
    std::vector<Engine::TweenHandle> _stepTweens;
};

}  // namespace Tidewren
