#include "app/SessionComponents.h"

#include "engine/animation/AnimatorComponent.h"
#include "engine/camera/CameraComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/UiComponents.h"
#include "level/environment/InteractivePlaneView.h"
#include "ui/LoadingScreenView.h"

namespace Heapfield {

void RegisterSessionComponents(Engine::ComponentRegistry& registry, Engine::PhysicsWorld& physics,
                               Engine::TweenRunner& tweens, const Engine::SpriteLibrary* sprites) {
    Engine::RegisterAnimatorComponent(registry);
    Engine::RegisterPhysicsComponents(registry, physics);
    Engine::RegisterUiComponents(registry, sprites);
    Engine::RegisterCameraComponents(registry);
    Tidewren::RegisterInteractivePlane(registry, tweens);
    Tidewren::RegisterLoadingScreenView(registry);
}

}  // namespace Heapfield
