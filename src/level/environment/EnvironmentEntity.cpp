/*
 * Loads the level's scenery template by the path in the level config and places one instance in
 * the scene, keeping only a handle for the later clean-up.
 */
#include "level/environment/EnvironmentEntity.h"

#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplate.h"

namespace Tidewren {

Engine::Task<void> EnvironmentEntity::InitializeAsync() { co_await CreateViewAsync(); }

Engine::Task<void> EnvironmentEntity::CreateViewAsync() {
    const std::string reference = _ctx.LevelConfigData->EnvironmentPrefabRef.Path;
    if (reference.empty()) co_return;
    std::shared_ptr<const Engine::ObjectTemplate> environment =
        co_await LoadAssetAndTrackAsync<Engine::ObjectTemplate>(*_ctx.Services->Assets, reference);
    if (!environment) co_return;
    _environment = _ctx.Services->Instantiator->Instantiate(*environment, nullptr).Handle();
}

void EnvironmentEntity::OnDispose() {
    BaseDisposable::OnDispose();
    // The handle gives null when nothing was instantiated or the scenery is already gone, so there
    // is then nothing to destroy.
    if (Engine::SceneObject* environment = _environment.Get()) environment->Destroy();
}

}  // namespace Tidewren
