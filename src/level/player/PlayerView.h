#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "framework/EngineServices.h"
#include "engine/haptics/IHaptics.h"
#include "engine/physics/CharacterController.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/IPickableResource.h"
#include "content/IPlayer.h"
#include "content/ISwampTarget.h"
#include "content/PlayerConfigData.h"
#include "content/ReceivedResourcesInfo.h"
#include "level/player/ReceivedAmountPopups.h"

namespace Tidewren {

// The player's character in the world, on the player template beside its
// character controller: walks by the movement input once per rendered
// frame, publishes its transform as the level's player transform, shows the
// received-amount pop-ups, runs the swamping haptic, and reports loose
// resources it touches. Receivers talk to it as IPlayer.
class PlayerView final : public Engine::Component, public IPlayer {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<glm::vec2>* MovementInput;
        Engine::IReadOnlyReactiveProperty<bool>* SwampingInProgress;
        Tools::IReadOnlyReactiveTrigger* OnAnimalSwamped;
        Tools::IReadOnlyReactiveEvent<ReceivedResourcesInfo>* OnResourcesReceived;
        Engine::ReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        Tools::ReactiveEvent<ResourceRequestInfo>* RequestResource;
        Tools::ReactiveEvent<IPickableResource*>* OnPickableResourceTrigger;
        Tools::ReactiveEvent<ISwampTarget*>* OnSwamperTargetDetected;
        // Null: nothing pops up.
        ReceivedAmountPopups* Popups;
        Tidewren::PlayerConfigData PlayerConfigData;
        double SwampSearchInterval;
        // Without Haptics: no swamping haptic.
        const Tools::EngineServices* Services;
    };

    // The swamping haptic: intensity, sharpness, longest run in seconds.
    static constexpr float SwampHapticIntensity = 0.3f;
    static constexpr float SwampHapticSharpness = 0.8f;
    static constexpr double SwampHapticSeconds = 10.0;

    // Whether a movement input means standing still.
    static bool IsStill(glm::vec2 movement);

    void SetCtx(const Ctx& ctx);

    void RequestResource(const ResourceRequestInfo& requestInfo) override;
    glm::vec3 GetPlayerPosition() const override;

    // One frame's walk along `input` (not zero) at the configured speed.
    void Move(glm::vec2 input);

protected:
    void OnTriggerEnter(Engine::SceneObject& other) override;
    void OnDestroy() override;

private:
    void OnSwamping(bool swamping);

    Ctx _ctx{};
    bool _bound = false;
    Engine::ComponentHandle<Engine::CharacterController> _characterController;
    bool _swampHapticRunning = false;
};

// "PlayerView" (no parameters).
void RegisterPlayerView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
