/*
 * Fills one component registry by calling the registration function of each engine and game module
 * in turn. It keeps no state and makes no choices: the registry goes to all of them, and the other
 * arguments are passed on to the few modules that take them. A new component module needs its
 * include above and its call in the list below, or the registry is filled without it.
 */
#include "app/SessionComponents.h"

#include "analytics/AnalyticsServiceInitializer.h"
#include "engine/animation/AnimatorComponent.h"
#include "engine/camera/CameraComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"
#include "level/camera/CameraView.h"
#include "level/canopy/CanopyView.h"
#include "level/crystal/CrystalView.h"
#include "level/environment/InteractivePlaneView.h"
#include "level/farm/FarmView.h"
#include "level/handover/HandOverSpotView.h"
#include "level/heap/HeapView.h"
#include "level/input/InputReaderView.h"
#include "level/player/PlayerAnimatorView.h"
#include "level/plant/GrassView.h"
#include "level/plant/PlantView.h"
#include "level/player/PlayerSwamperView.h"
#include "level/ship/ShipView.h"
#include "level/rewarded/ChestPopupView.h"
#include "level/rewarded/RewardedItemView.h"
#include "level/rewarded/RewardedWorldSpacePopupView.h"
#include "level/trader/TraderView.h"
#include "level/zone/ZoneView.h"
#include "level/player/PlayerView.h"
#include "ui/GoalPointerView.h"
#include "ui/LevelCompleteScreenView.h"
#include "ui/LevelHudView.h"
#include "ui/LoadingScreenView.h"
#include "ui/SettingsPanelView.h"

namespace Heapfield {

// The last three arguments may be null. They are handed on untested and no call depends on them,
// so the same list of registrations runs with or without sprites, input routes and services.
void RegisterSessionComponents(Engine::ComponentRegistry& registry, Engine::PhysicsWorld& physics,
                               Engine::TweenRunner& tweens, Engine::SpriteLibrary* sprites,
                               Engine::InputRoutes* routes, const Tidewren::Tools::EngineServices* services) {
    Engine::RegisterAnimatorComponent(registry);
    // Gets the same physics world as the swamper view further down, so both are registered against
    // one simulation.
    Engine::RegisterPhysicsComponents(registry, physics);
    Engine::RegisterUiComponents(registry, sprites, routes);
    Engine::RegisterCameraComponents(registry);
    // The one registration here that is handed the tween runner.
    Tidewren::RegisterInteractivePlane(registry, tweens);
    Tidewren::RegisterLoadingScreenView(registry);
    Tidewren::RegisterLevelHudView(registry);
    Tidewren::RegisterLevelCompleteScreenView(registry);
    Tidewren::RegisterGoalPointerView(registry);
    Tidewren::RegisterSettingsPanelView(registry);
    Engine::RegisterRenderComponents(registry);
    Tidewren::RegisterCameraView(registry);
    Tidewren::RegisterInputReaderView(registry);
    Tidewren::RegisterPlayerView(registry);
    Tidewren::RegisterPlayerAnimatorView(registry);
    Tidewren::RegisterPlayerSwamperView(registry, physics);
    Tidewren::RegisterZoneView(registry);
    Tidewren::RegisterFarmView(registry);
    Tidewren::RegisterShipViews(registry);
    Tidewren::RegisterCrystalView(registry);
    Tidewren::RegisterTraderView(registry);
    Tidewren::RegisterHandOverSpotView(registry);
    Tidewren::RegisterHeapView(registry);
    Tidewren::RegisterPlantView(registry);
    Tidewren::RegisterGrassView(registry);
    Tidewren::RegisterCanopyView(registry);
    Tidewren::RegisterRewardedItemView(registry);
    Tidewren::RegisterChestPopupView(registry);
    Tidewren::RegisterRewardedWorldSpacePopupView(registry);
    // Passes the services on as a pointer, so the null default reaches the initializer's
    // registration as it is.
    Tidewren::RegisterAnalyticsServiceInitializer(registry, services);
}

}  // namespace Heapfield
