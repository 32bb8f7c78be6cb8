#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CheckedContent.h"
#include "app/LaunchOptions.h"
#include "engine/ads/SimulatedAdSdk.h"
#include "engine/analytics/JsonLinesAnalytics.h"
#include "engine/analytics/LoggingSecondAnalytics.h"
#include "engine/async/Worker.h"
#include "engine/core/AppInfo.h"
#include "engine/core/ILog.h"
#include "engine/assets/FileAssetLoader.h"
#include "engine/audio/IAudio.h"
#include "engine/haptics/IHaptics.h"
#include "engine/haptics/SwitchedHaptics.h"
#include "engine/platform/ScratchFolder.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputRoutes.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiRoot.h"
#include "framework/EngineServices.h"
#include "game/EntryPoint.h"
#include "content/ContentProvider.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"

namespace Engine {
class DrawList2D;
}

namespace Heapfield {

// Everything one run of the game holds, the same with a window or headless:
// the loop and the engine services in the frame (worker, physics, tweens),
// the one random generator (--seed), the input routes, the component
// registry of templates, haptics, sound, the analytics services (analytics.jsonl in
// the data folder, sent at quit too) and the scene. Members go in reverse
// order: the scene first, the loop last.
class GameSession {
public:
    // `haptics` is the device (a window run) or a recorder (headless);
    // `audio` the mixer (a window run) or silence (headless).
    GameSession(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                std::unique_ptr<Engine::IHaptics> haptics = nullptr, std::unique_ptr<Engine::IAudio> audio = nullptr);

    Engine::MainLoop& Loop() { return _loop; }
    Engine::Scene& World() { return *_scene; }
    Engine::TweenRunner& Tweens() { return _tweens; }
    Engine::PhysicsWorld& Physics() { return _physics; }
    Engine::Random& Rng() { return _random; }
    Engine::ComponentRegistry& Components() { return _components; }
    // The device (or recorder) itself: the game's calls reach it only while
    // the player's haptics switch is on.
    Engine::IHaptics& Haptics() { return *_haptics; }
    // Sound for the whole run; on by default (SetEnabled switches it).
    Engine::IAudio& Audio() { return *_audio; }
    Engine::IAnalytics& Analytics() { return _analytics; }
    Engine::SimulatedAdSdk& AdSdk() { return _adSdk; }
    // This frame's touches, clicks and keys (filled in phase 1).
    Engine::InputQueue& Input() { return _input; }
    // Where the stick and the clicks of template-made joysticks and buttons
    // are watched and driven (recording, replay, the autoplayer).
    Engine::InputRoutes& Routes() { return _routes; }
    Engine::UiRoot& Ui() { return *_uiRoot; }
    // The one background thread (saves, content checks).
    Engine::Worker& Work() { return _worker; }
    // What is drawn over the UI wherever a frame is rendered, a window's or
    // a screenshot's (a designer's panels); null for nothing.
    void SetOverlay(std::function<void(Engine::DrawList2D&)> draw) { _overlay = std::move(draw); }
    void DrawOverlay(Engine::DrawList2D& out) const {
        if (_overlay) _overlay(out);
    }
    // Hands this frame's input to the UI: buttons first, then the joystick.
    void ProcessInput(glm::vec2 screenSize);
    // Empty in a session that only checks content (--check-content).
    const std::filesystem::path& DataFolder() const { return _dataFolder; }

    // Reads the content once (Engine::OpenPlatformContent: on Android the
    // app's packed assets, elsewhere the folder) and checks it against the registered
    // components (ReadCheckedContent); throws ContentRefused.
    CheckedContent ReadContent(const std::filesystem::path& contentFolder) const;

    // Reads and checks the content of `contentFolder` once (a clean check is
    // remembered in the data folder: ReadRememberedContent), logs its
    // warnings, builds the UI and starts the game on the scene's entry point
    // with what was read; throws ContentRefused before any of that. A
    // session that only checks content never calls it. Input and Ui() need it.
    void StartGame(const std::filesystem::path& contentFolder, const std::string& appVersion);
    // Replaces the running game with one on `checked` at the level it plays,
    // begun afresh (Tidewren::ChainStart): the level's progress restarts and
    // the purse is the player's start purse. The content it replaces stays
    // until the next restart, so the game that read it is freed first.
    void RestartLevel(CheckedContent checked);
    // The content the game plays; empty before StartGame.
    const Tidewren::ContentProvider& Content() const { return *_content; }
    // The running game, or null before StartGame.
    Tidewren::GameEntity* Game() const { return _entryPoint ? _entryPoint->Game() : nullptr; }
    // The loop waits for the worker every frame, so that a headless run
    // repeats frame for frame; a window's frames must not wait on the disk,
    // and after this the worker's results (a save's outcome) arrive on
    // whichever later frame they are ready by, still on the main thread.
    void LetWorkerOverlapFrames() { _loop.Hooks().WaitForBackgroundWork = nullptr; }
    // The player's sound switch as the session last heard it (on before the
    // game starts).
    bool SoundOn() const { return _soundOn; }

private:
    // Hears the install's settings once the game exists: the haptics switch
    // goes to the haptics, the sound switch to OnSoundSwitch.
    void FollowSwitches();
    // Where the sound player hears the player's sound switch: called with the
    // stored value as the game starts, then on every change.
    void OnSoundSwitch(bool on);

    Tidewren::GameEntity::Ctx GameCtx(std::optional<Tidewren::ChainStart> startAt);

    // The save folder of a designer's run (--level, --watch-content), which
    // leaves the player's data folder alone; null otherwise.
    std::unique_ptr<Engine::ScratchFolder> _scratch;
    std::filesystem::path _dataFolder;
    std::optional<int> _startLevel;
    // Where the running game was told to begin, if anywhere.
    std::optional<Tidewren::ChainStart> _startAt;
    Engine::MainLoop _loop;
    Engine::Worker _worker;
    Engine::PhysicsWorld _physics;
    Engine::Random _random;
    Engine::TweenRunner _tweens;
    Engine::JsonLinesAnalytics _analytics;
    Engine::LoggingSecondAnalytics _secondAnalytics;
    // The simulated ad network of desktop and headless runs: test ads that,
    // headless, play for a fixed time and close themselves.
    Engine::SimulatedAdSdk _adSdk;
    Engine::Subscription _sendAnalyticsAtQuit;
    // Before the registry and the scene: what they make refers to it.
    Engine::InputRoutes _routes;
    Engine::SpriteLibrary _sprites;
    Engine::ComponentRegistry _components;
    std::unique_ptr<Engine::IHaptics> _haptics;
    Engine::SwitchedHaptics _switchedHaptics;
    std::unique_ptr<Engine::IAudio> _audio;
    // Every button's click sounds (the routes hear them all).
    Engine::Subscription _clickSound;
    // Before the scene: the game on it reads the content until it goes.
    std::unique_ptr<Tidewren::ContentProvider> _content;
    std::unique_ptr<Tidewren::ContentProvider> _retiredContent;
    std::unique_ptr<Engine::Scene> _scene;
    Engine::InputQueue _input;
    Engine::UiRoot* _uiRoot = nullptr;
    std::unique_ptr<Engine::FileAssetLoader> _assets;
    std::unique_ptr<Engine::TemplateInstantiator> _instantiator;
    // What every game object is handed; filled once the game starts.
    Tidewren::Tools::EngineServices _services;
    Tidewren::EntryPoint* _entryPoint = nullptr;
    // Presses are let go when the game comes back from a pause: their
    // releases may have happened while it was away.
    Engine::Subscription _releaseInputOnReturn;
    Engine::Subscription _hapticsSwitch;
    Engine::Subscription _soundSwitch;
    bool _soundOn = true;
    // In the background (or without the focus) nothing plays.
    bool _paused = false;
    std::string _appVersion;
    std::function<void(Engine::DrawList2D&)> _overlay;
};

}  // namespace Heapfield
