/*
 * Starts the optional second analytics service from a scene component, and registers under a name
 * the factory that adds that component to an object.
 */
#include "analytics/AnalyticsServiceInitializer.h"

#include "engine/analytics/ISecondAnalytics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

void AnalyticsServiceInitializer::InitializeService() {
    if (_initialized || _ctx.Services == nullptr || _ctx.Services->SecondAnalytics == nullptr)
        return;
    // Set only when there is a service to start, so HasInitialized stays false without one.
    _initialized = true;
    _ctx.Services->SecondAnalytics->Initialize();
}

void RegisterAnalyticsServiceInitializer(Engine::ComponentRegistry& registry,
                                         const Tools::EngineServices* services) {
    // The factory keeps the services pointer itself, so what it points to must live as long as the
    // factory can be called.
    registry.Register(
        "AnalyticsServiceInitializer",
        [services](Engine::SceneObject& object,
                   const nlohmann::ordered_json& parameters) -> Engine::Component& {
            Engine::RequireNoParameters(parameters);
            return object.AddComponent<AnalyticsServiceInitializer>(
                AnalyticsServiceInitializer::Ctx{.Services = services});
        },
        Engine::RequireNoParameters);
}

}  // namespace Tidewren
