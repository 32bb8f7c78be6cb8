/*
 * Connects the player's object to the level's events and moves it. SetCtx passes parts of its
 * context on to the swamper and animator components of the same object, then ties its own
 * subscriptions to the object's lifetime. Each frame the movement input is either ignored as still
 * or walked by Move. Requests and trigger contacts are forwarded as events, and dropped before
 * SetCtx, while the context's pointers are still null.
 */
#include "level/player/PlayerView.h"

#include <glm/geometric.hpp>

#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "level/player/PlayerAnimatorView.h"
#include "level/player/PlayerSwamperView.h"

namespace Tidewren {

// Compares squared lengths, so the limit is an input length of 0.00001. It also keeps a zero
// vector away from the normalize in Move, which would yield NaN.
bool PlayerView::IsStill(glm::vec2 movement) { return glm::dot(movement, movement) < 0.0000000001f; }

void PlayerView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    _bound = true;
    Engine::SceneObject& object = Object();
    if (auto* controller = object.GetComponent<Engine::CharacterController>()) {
        // Kept as a handle and looked up again on each move; when it yields nothing, Move shifts
        // the object directly.
        _characterController = object.HandleOf(*controller);
    }
    _ctx.PlayerTransform->SetValue(object.Handle());
    if (auto* swamper = object.GetComponent<PlayerSwamperView>()) {
        swamper->SetCtx({.OnSwamperTargetDetected = _ctx.OnSwamperTargetDetected,
                         .PlayerConfigData = _ctx.PlayerConfigData,
                         .SwampSearchInterval = _ctx.SwampSearchInterval});
    }
    if (auto* animator = object.GetComponent<PlayerAnimatorView>()) {
        animator->SetCtx({.MovementInput = _ctx.MovementInput,
                          .SwampingInProgress = _ctx.SwampingInProgress,
                          .OnAnimalSwamped = _ctx.OnAnimalSwamped});
    }
    object.TieToLifetime(_ctx.OnResourcesReceived->Subscribe([this](const ReceivedResourcesInfo& received) {
        if (_ctx.Popups != nullptr) _ctx.Popups->Show(received, GetPlayerPosition());
    }));
    object.TieToLifetime(object.GetScene().GetScheduler().EveryFrame([this] {
        const glm::vec2 input = _ctx.MovementInput->Value();
        if (!IsStill(input)) Move(input);
    }));
    object.TieToLifetime(_ctx.SwampingInProgress->Subscribe([this](const bool& swamping) { OnSwamping(swamping); }));
}

// Facing follows the direction, not the step: a frame of zero time makes a
// zero step, which has no direction to look along.
void PlayerView::Move(glm::vec2 input) {
    Engine::SceneObject& object = Object();
    // Only the direction of the input counts: (0.3, 0.4) becomes (0.6, 0, 0.8) and walks as fast
    // as a full push. At speed 5 and a frame of 0.02 s the step is (0.06, 0, 0.08).
    const glm::vec3 direction = glm::normalize(glm::vec3(input.x, 0.0f, input.y));
    const float seconds = static_cast<float>(object.GetScene().GetScheduler().Time().DeltaSeconds());
    const glm::vec3 step = direction * _ctx.PlayerConfigData.MovementSpeed * seconds;
    object.SetRotation(Engine::LookRotation(direction));
    if (Engine::CharacterController* controller = _characterController.Get()) {
        controller->Move(step);
    } else {
        object.SetPosition(object.Position() + step);
    }
    // Whatever height the move left is discarded, which holds the player on the plane y = 0.
    glm::vec3 grounded = object.Position();
    grounded.y = 0.0f;
    object.SetPosition(grounded);
}

void PlayerView::RequestResource(const ResourceRequestInfo& requestInfo) {
    if (_bound) _ctx.RequestResource->Invoke(requestInfo);
}

glm::vec3 PlayerView::GetPlayerPosition() const { return Object().Position(); }

void PlayerView::OnTriggerEnter(Engine::SceneObject& other) {
    if (!_bound) return;
    if (auto* pickable = other.GetComponent<IPickableResource>()) _ctx.OnPickableResourceTrigger->Invoke(pickable);
}

void PlayerView::OnSwamping(bool swamping) {
    if (_ctx.Services->Haptics == nullptr) return;
    if (swamping) {
        _ctx.Services->Haptics->PlayContinuous(SwampHapticIntensity, SwampHapticSharpness, SwampHapticSeconds);
        // Remembers that this view started the haptic, so that a falling flag or the object's end
        // stops only a run begun here.
        _swampHapticRunning = true;
    } else if (_swampHapticRunning) {
        _ctx.Services->Haptics->Stop();
        _swampHapticRunning = false;
    }
}

// A level that ends mid-swamp does not leave the phone buzzing.
void PlayerView::OnDestroy() {
    // The flag is tested first because it can be true only after SetCtx; a view that was never
    // bound has no Services to read.
    if (_swampHapticRunning && _ctx.Services->Haptics != nullptr) _ctx.Services->Haptics->Stop();
    _swampHapticRunning = false;
}

void RegisterPlayerView(Engine::ComponentRegistry& registry) {
    Engine::RegisterWithoutParameters<PlayerView>(registry, "PlayerView");
}

}  // namespace Tidewren
