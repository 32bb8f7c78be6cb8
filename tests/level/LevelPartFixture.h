#pragma once

#include <memory>
#include <string>

#include "app/SessionComponents.h"
#include "engine/assets/MemoryAssetLoader.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplateDecoder.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiRoot.h"
#include "content/ContentProvider.h"
#include "framework/EngineServices.h"
#include "support/LoopFixture.h"
#include "support/ShippedContent.h"

namespace Testing {

// What a part of a level needs around it, as a game session gives it: the
// loop with physics and tweens, every component the game registers, an
// in-memory asset loader, a scene with a UI root, recorded haptics, and an
// empty catalog for the test to fill.
class LevelPartFixture : public LoopFixture {
protected:
    LevelPartFixture() {
        Loop.Hooks().UpdateTweens = [this] { Tweens.Update(); };
        Physics.AttachTo(Loop);
        Heapfield::RegisterSessionComponents(Registry, Physics, Tweens);
        Engine::RegisterObjectTemplateDecoder(Decoders, Registry);
        Assets = std::make_unique<Engine::MemoryAssetLoader>(Scheduler, Log, Decoders);
        Services.Assets = Assets.get();
    }

    // Serves the shipped file `reference` under the same name.
    void Ship(const std::string& reference) { Assets->AddFile(reference, ShippedFile(reference)); }

    Engine::PhysicsWorld Physics{Log};
    Engine::Random Rng{1};
    Engine::TweenRunner Tweens{Scheduler, Rng};
    Engine::ComponentRegistry Registry;
    Engine::AssetDecoders Decoders;
    // Made once the decoders are registered: the loader keeps a copy of them.
    std::unique_ptr<Engine::MemoryAssetLoader> Assets;
    Engine::Scene World{Scheduler};
    Engine::UiRoot& Ui = Engine::CreateUiRoot(World);
    Engine::TemplateInstantiator Instantiator{World, Registry, &Physics};
    Engine::RecordingHaptics Haptics{Scheduler.Time()};
    Tidewren::ContentProvider Content;
    // Every service set, as a game session hands them out.
    Tidewren::Tools::EngineServices Services{.Log = &Log,
                                             .Assets = nullptr,
                                             .Instantiator = &Instantiator,
                                             .Tweens = &Tweens,
                                             .Scheduler = &Scheduler,
                                             .Haptics = &Haptics,
                                             .Random = &Rng,
                                             .UiRoot = &Ui};
};

}  // namespace Testing
