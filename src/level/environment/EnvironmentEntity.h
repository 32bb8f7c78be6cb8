#pragma once

#include "framework/EngineServices.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/BaseDisposable.h"
#include "content/IAsyncInitializer.h"
#include "content/LevelConfigData.h"

namespace Tidewren {

// The level's static scenery: its environment template, instantiated without
// a parent at the template's own placement and destroyed with the level. A
// template that does not load leaves the level without scenery.
class EnvironmentEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        const Tidewren::LevelConfigData* LevelConfigData;
        const Tools::EngineServices* Services;
    };

    explicit EnvironmentEntity(Ctx ctx) : _ctx(ctx) {}

    Engine::Task<void> InitializeAsync() override;
    // The instantiated scenery, or an empty handle.
    const Engine::ObjectHandle& Environment() const { return _environment; }

protected:
    void OnDispose() override;

private:
    Engine::Task<void> CreateViewAsync();

    Ctx _ctx;
    Engine::ObjectHandle _environment;
};

}  // namespace Tidewren
