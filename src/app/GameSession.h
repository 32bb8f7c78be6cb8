#pragma once

#include <filesystem>
#include <memory>

#include "app/LaunchOptions.h"
#include "engine/async/Worker.h"
#include "engine/core/AppInfo.h"
#include "engine/core/ILog.h"
#include "engine/haptics/IHaptics.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"

namespace Heapfield {

// Everything one run of the game holds, the same with a window or headless:
// the loop and the engine services in the frame (worker, physics, tweens),
// the one random generator (--seed), the component registry of templates,
// haptics, and the scene. Members go in reverse order: the scene first, the
// loop last.
class GameSession {
public:
    // `haptics` is the device (a window run) or a recorder (headless).
    GameSession(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                std::unique_ptr<Engine::IHaptics> haptics = nullptr);

    Engine::MainLoop& Loop() { return _loop; }
    Engine::Scene& World() { return *_scene; }
    Engine::TweenRunner& Tweens() { return _tweens; }
    Engine::PhysicsWorld& Physics() { return _physics; }
    Engine::Random& Rng() { return _random; }
    Engine::ComponentRegistry& Components() { return _components; }
    Engine::IHaptics& Haptics() { return *_haptics; }
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

private:
    std::filesystem::path _dataFolder;
    Engine::MainLoop _loop;
    Engine::Worker _worker;
    Engine::PhysicsWorld _physics;
    Engine::Random _random;
    Engine::TweenRunner _tweens;
    Engine::ComponentRegistry _components;
    std::unique_ptr<Engine::IHaptics> _haptics;
    std::unique_ptr<Engine::Scene> _scene;
};

}  // namespace Heapfield
