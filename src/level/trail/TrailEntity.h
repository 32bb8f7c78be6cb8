#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/EngineServices.h"
#include "engine/assets/IAssetLoader.h"
#include "engine/loop/Scheduler.h"
#include "engine/random/Random.h"
#include "engine/reactive/ReactiveCollection.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "framework/BaseDisposable.h"
#include "content/IAsyncInitializer.h"
#include "content/PlayerConfigData.h"
#include "content/ResourceType.h"
#include "level/trail/AnimalModels.h"

namespace Tidewren {

struct ContentProvider;

class TrailCreatorPM;

// The animals the player holds, walking behind it in single file along its
// path: the trail mirrors the game-wide animal amounts (it only reads and
// listens to them). Start-up loads the nine animal models, all at once, then
// creates the models of the trail: the animator, the mover, and last the
// creator, whose first animals the other two already hear of.
//
// The player's object may stay empty for a whole level (no player template):
// the animals then stand at the origin and never move. Disposed, it destroys
// its animals.
class TrailEntity final : public Tools::BaseDisposable, public IAsyncInitializer {
public:
    struct Ctx {
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        // A unit vector, or zero while the player stands.
        Engine::IReadOnlyReactiveProperty<glm::vec2>* PlayerMovement;
        Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourceAmount;
        Tidewren::PlayerConfigData PlayerConfigData;
        const ContentProvider* Content;
        // The Scheduler runs the walk on the fixed step; the Log hears of
        // models that cannot be built. Without Random every animal animates
        // at its template's speed; without Tweens the file steps back at
        // once instead of in a tween.
        const Tools::EngineServices* Services;
    };

    explicit TrailEntity(Ctx ctx);

    Engine::Task<void> InitializeAsync() override;

    // Replaces `out` with the animals shown, front of the trail first (empty
    // before start-up).
    void ListAnimals(std::vector<std::pair<ResourceType, const Engine::SceneObject*>>& out) const;
    // Animals shown in the trail.
    std::size_t AnimalCount() const;
    // Animals counted but not shown: beyond the trail's limit, or of a type
    // without a model.
    std::int64_t WaitingAnimalCount() const;

    // The trail in order, index 0 nearest the player.
    const Engine::ReactiveCollection<Engine::ObjectHandle>& AnimalsTransforms() const {
        return *_animalsTransforms;
    }
    Engine::IReadOnlyReactiveProperty<bool>& TrailIsMoving() { return *_trailIsMoving; }

private:
    Engine::Task<void> LoadModelsAsync();
    void CreateAnimatorPM();
    void CreateMoverPM();
    void CreateCreatorPM();

    Ctx _ctx;
    Engine::ReactiveCollection<Engine::ObjectHandle>* _animalsTransforms;
    Engine::ReactiveProperty<bool>* _trailIsMoving;
    AnimalModels _models;
    TrailCreatorPM* _creator = nullptr;
};

}  // namespace Tidewren
