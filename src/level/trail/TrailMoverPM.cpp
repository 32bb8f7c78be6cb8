/*
 * Moves the animals in two ways that must not overlap. While the player walks, the fixed step
 * pulls each animal towards a point of the recorded path. While it stands, an arrival makes the
 * file step back, by tweens where there are any. The transforms collection gives the order in both
 * cases, and the running tweens are kept so that the next step or arrival can end them first.
 */
#include "level/trail/TrailMoverPM.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/scene/Rotation.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

namespace {

// Looks along `direction`; a direction too short to have one keeps the
// rotation (LookRotation would turn it to identity).
void Face(Engine::SceneObject& object, const glm::vec3& direction) {
    if (glm::dot(direction, direction) > 1e-12f) object.SetRotation(Engine::LookRotation(direction));
}

}  // namespace

TrailMoverPM::TrailMoverPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.AnimalsTransforms->ObserveAdd(
        [this](const std::size_t& index, const Engine::ObjectHandle& animal) {
            OnNewAnimalAdded(index, animal);
        }));
    AddForDisposal(_ctx.Services->Scheduler->EveryFixedStep([this] { OnFixedStep(); }));
}

// Compares squares and so needs no root: the limit of 1e-10 is a length of 1e-5.
bool TrailMoverPM::IsMoving(glm::vec2 movement) {
    return glm::dot(movement, movement) >= MinimalMovementSquared;
}

void TrailMoverPM::OnFixedStep() {
    const bool moving = IsMoving(_ctx.PlayerMovement->Value());
    if (moving) {
        // Tweens still running would pull the animals against PlaceAnimals, so they are stopped
        // where they are, without a jump to their end.
        EndStepBackwards(false);
        PlaceAnimals();
    }
    _ctx.TrailIsMoving->SetValue(moving);
    if (!moving) return;
    if (const Engine::SceneObject* player = _ctx.PlayerTransform->Value().Get()) {
        // Recorded after the animals were placed, so they follow the path up to the previous step.
        // On the first step of all the history is still empty and nobody moves.
        _history.PushFront(player->Position());
    }
}

void TrailMoverPM::PlaceAnimals() {
    if (_history.Empty()) return;
    const std::size_t oldest = _history.Count() - 1;
    const auto gap = static_cast<std::size_t>(std::max<std::int32_t>(_ctx.TrailGap, 0));
    const float share = TrailSpeed * FixedStepSeconds;
    const std::vector<Engine::ObjectHandle>& animals = _ctx.AnimalsTransforms->Items();
    for (std::size_t i = 0; i < animals.size(); ++i) {
        Engine::SceneObject* animal = animals[i].Get();
        if (animal == nullptr) continue;
        // With a gap of 5 the first animal aims at point 5 and the second at point 10; if only 8
        // points are recorded, the second aims at point 7, the oldest.
        const glm::vec3& target = _history[std::min(gap * (i + 1), oldest)];
        const glm::vec3 position = animal->Position();
        const glm::vec3 toTarget = target - position;
        // At a share of 0.4 an animal 10 units away moves 4, then 2.4 of the remaining 6, so it
        // slows down as it gets near.
        animal->SetPosition(position + toTarget * share);
        Face(*animal, toTarget);
    }
}

// Runs inside the collection's add notification, so the newcomer is already among the animals and
// its neighbour is looked up beside it.
void TrailMoverPM::OnNewAnimalAdded(std::size_t index, const Engine::ObjectHandle& handle) {
    Engine::SceneObject* animal = handle.Get();
    if (animal == nullptr) return;
    const Engine::SceneObject* player = _ctx.PlayerTransform->Value().Get();
    if (_history.Empty()) {
        animal->SetPosition(player != nullptr ? player->Position() : glm::vec3(0.0f));
        return;
    }
    // A player gone since its path was recorded stands at the path's head.
    const glm::vec3 playerPosition = player != nullptr ? player->Position() : _history[0];
    const std::vector<Engine::ObjectHandle>& animals = _ctx.AnimalsTransforms->Items();
    const bool stepBack = !IsMoving(_ctx.PlayerMovement->Value()) && animals.size() >= 2;
    // Where the front animal will stand once the last step back is over.
    if (stepBack) EndStepBackwards(true);
    const Engine::SceneObject* front = nullptr;
    // The neighbour behind is preferred; an animal added at the very end takes the one before it.
    if (animals.size() >= 2) front = animals[index + 1 < animals.size() ? index + 1 : index - 1].Get();
    if (front != nullptr) {
        animal->SetPosition(front->Position());
    } else {
        const glm::vec3 forward = player != nullptr ? player->Forward() : glm::vec3(0.0f, 0.0f, 1.0f);
        animal->SetPosition(playerPosition - forward);
    }
    // The newcomer has already copied the front place, so the others can now leave theirs.
    if (stepBack) StepBackwards();
    Face(*animal, playerPosition - animal->Position());
}

void TrailMoverPM::StepBackwards() {
    const std::vector<Engine::ObjectHandle>& animals = _ctx.AnimalsTransforms->Items();
    const std::size_t count = animals.size();
    // Goes from front to back, because without Tweens each move takes effect at once and the place
    // behind must be read before its animal leaves it. With newcomer A, then B and C, B goes to
    // C's place and C one unit behind itself.
    for (std::size_t i = 1; i + 1 < count; ++i) {
        Engine::SceneObject* animal = animals[i].Get();
        const Engine::SceneObject* behind = animals[i + 1].Get();
        if (animal != nullptr && behind != nullptr) MoveBack(*animal, behind->Position());
    }
    if (Engine::SceneObject* last = animals[count - 1].Get()) {
        MoveBack(*last, last->Position() - last->Forward());
    }
}

void TrailMoverPM::MoveBack(Engine::SceneObject& animal, const glm::vec3& position) {
    if (_ctx.Services->Tweens == nullptr) {
        animal.SetPosition(position);
        return;
    }
    _stepTweens.push_back(_ctx.Services->Tweens->Move(animal, position, StepBackSeconds).SetEase(Engine::Ease::Linear));
}

void TrailMoverPM::EndStepBackwards(bool complete) {
    if (_stepTweens.empty()) return;
    for (Engine::TweenHandle& tween : _stepTweens) {
        if (complete) {
            tween.Complete();
        } else {
            tween.Kill();
        }
    }
    _stepTweens.clear();
}

}  // namespace Tidewren
