#pragma once

#include "engine/scene/Component.h"
#include "framework/EngineServices.h"

namespace Engine {
class ComponentRegistry;
}

namespace Tidewren {

// Starts the second analytics service when the scene starts, that is when
// it is added to its object (the entry point's, or a template's), once.
// Without the service, or without services at all (the content check's
// registry), it starts nothing.
class AnalyticsServiceInitializer final : public Engine::Component {
public:
    struct Ctx {
        const Tools::EngineServices* Services;
    };

    explicit AnalyticsServiceInitializer(Ctx ctx) : _ctx(ctx) {}

    bool HasInitialized() const { return _initialized; }

protected:
    void OnAdded() override { InitializeService(); }

private:
    void InitializeService();

    Ctx _ctx;
    bool _initialized = false;
};

// "AnalyticsServiceInitializer", without parameters, starting the service
// of `services` (null: nothing to start).
void RegisterAnalyticsServiceInitializer(Engine::ComponentRegistry& registry,
                                         const Tools::EngineServices* services);

}  // namespace Tidewren
