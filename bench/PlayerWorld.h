/*
 * Builds a windowless world in which one player entity can be benchmarked. The constructor wires
 * loop, tweens, physics, component registry and asset loader together. A scene then adjusts
 * Amounts or Services and calls StartPlayer, which runs frames until the player is initialised.
 * From there the benchmark drives it through Joystick, the events and Loop.RunFrames. Services,
 * the loop's hook and the player's context point back into this object, so it must stay at one
 * address.
 */
#pragma once

#include <memory>

#include "framework/EngineServices.h"
#include "app/SessionComponents.h"
#include "engine/assets/FileAssetLoader.h"
#include "engine/assets/StandardDecoders.h"
#include "engine/core/CaptureLog.h"
#include "engine/haptics/RecordingHaptics.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplateDecoder.h"
#include "engine/tween/TweenRunner.h"
#include "content/ContentLoading.h"
#include "content/ResourceTypeNames.h"
#include "level/player/PlayerEntity.h"

namespace Bench {

// The shipped player on the game's own loop, physics, tweens and components,
// with the shipped catalog read from files, and the level's bus members it
// talks through. Every amount starts at 0; set some before StartPlayer.
struct PlayerWorld {
    // Members are constructed from top to bottom, and later ones take earlier ones: Loop needs
    // Log, Tweens needs Loop's scheduler and Rng, Instantiator needs World and Registry. Keep this
    // order when adding one.
    Engine::CaptureLog Log;
    Engine::MainLoop Loop{Log};
    Engine::PhysicsWorld Physics{Log};
    Engine::Random Rng{1};
    Engine::TweenRunner Tweens{Loop.GetScheduler(), Rng};
    Engine::ComponentRegistry Registry;
    Engine::RecordingHaptics Haptics{Loop.Time()};
    Tidewren::ContentProvider Content = Tidewren::LoadContentFolder(HEAPFIELD_CONTENT_DIR);
    // Empty until the constructor body, because the loader needs decoders that are registered
    // there first.
    std::unique_ptr<Engine::FileAssetLoader> Assets;
    Engine::Scene World{Loop.GetScheduler()};
    Engine::TemplateInstantiator Instantiator{World, Registry, &Physics};
    Engine::ReactiveProperty<glm::vec2> Joystick{glm::vec2(0.0f)};
    Tidewren::Tools::ReactiveEvent<Tidewren::ResourceType> Swamped;
    Tidewren::Tools::ReactiveEvent<Tidewren::ReceivedResourcesInfo> Traded, Rewarded;
    Engine::ReactiveProperty<Tidewren::LevelState> State{Tidewren::LevelState::LevelInProcess};
    // Has its value by the time StartPlayer returns: scenes read it straight afterwards, as a
    // parent for objects or as a camera target.
    Engine::ReactiveProperty<Engine::ObjectHandle> PlayerTransform;
    Engine::ReactiveDictionary<Tidewren::ResourceType, std::int32_t> Amounts;
    std::unique_ptr<Tidewren::PlayerEntity> Player;
    // Assets is filled in by the constructor. UiRoot stays null unless a scene sets it before
    // StartPlayer.
    Tidewren::Tools::EngineServices Services{.Log = &Log,
                                             .Assets = nullptr,
                                             .Instantiator = &Instantiator,
                                             .Tweens = &Tweens,
                                             .Scheduler = &Loop.GetScheduler(),
                                             .Haptics = &Haptics,
                                             .Random = &Rng,
                                             .UiRoot = nullptr};

    PlayerWorld() {
        Loop.Hooks().UpdateTweens = [this] { Tweens.Update(); };
        Physics.AttachTo(Loop);
        Heapfield::RegisterSessionComponents(Registry, Physics, Tweens);
        Engine::AssetDecoders decoders;
        Engine::RegisterStandardDecoders(decoders);
        Engine::RegisterObjectTemplateDecoder(decoders, Registry);
        Assets = std::make_unique<Engine::FileAssetLoader>(Loop.GetScheduler(), HEAPFIELD_CONTENT_DIR, decoders, Log);
        Services.Assets = Assets.get();
        // Gives each real type an entry of 0. A later Set replaces it, so a scene asking for 100
        // cows starts with Cow at 100 and the rest at 0.
        for (const auto type : Tidewren::AllResourceTypes()) {
            if (type != Tidewren::ResourceType::None) Amounts.Set(type, 0);
        }
    }
    // This body runs before any member is destroyed, so Dispose still has Services, which is
    // declared after Player and therefore goes first. Player is null if StartPlayer was never
    // called.
    ~PlayerWorld() {
        if (Player) Player->Dispose();
    }

    void StartPlayer() {
        Player = std::make_unique<Tidewren::PlayerEntity>(Tidewren::PlayerEntity::Ctx{.JoystickInput = &Joystick,
                                                                                  .OnResourceSwamped = &Swamped,
                                                                                  .OnResourceTraded = &Traded,
                                                                                  .OnResourceRewarded = &Rewarded,
                                                                                  .LevelState = &State,
                                                                                  .PlayerTransform = &PlayerTransform,
                                                                                  .ResourcesAmount = &Amounts,
                                                                                  .PlayerConfigData =
                                                                                      Content.PlayerData.Player,
                                                                                  .PlayerData = &Content.PlayerData,
                                                                                  .Content = &Content,
                                                                                  .GameSaveData = nullptr,
                                                                                  .Pools = nullptr,
                                                                                  .Services = &Services});
        // Blocks until initialisation is done, so callers can use Player and PlayerTransform on
        // the next line.
        Await(Player->InitializeAsync());
    }
    // Turns the loop by whole frames, since the task's progress depends on it; a task already done
    // costs none. One that never finishes would keep this looping forever.
    void Await(Engine::Task<void> start) {
        while (!start.IsDone()) Loop.RunFrames(1);
    }
};

}  // namespace Bench
