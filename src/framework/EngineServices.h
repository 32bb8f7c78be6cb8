#pragma once

namespace Engine {
class IAdSdk;
class IAnalytics;
class IAssetLoader;
class IAudio;
class IHaptics;
class ILog;
class ISecondAnalytics;
class Random;
class Scheduler;
class TemplateInstantiator;
class TweenRunner;
class UiRoot;
}  // namespace Engine

namespace Tidewren::Tools {

// The engine services the game's objects use, made once by the session and
// handed down the whole tree as one pointer, so that a `Ctx` names only its
// own game inputs. They outlive every entity. Log, Assets, Instantiator,
// Scheduler and Random are always set in a running game; Tweens, Haptics,
// UiRoot, Analytics and SecondAnalytics may be null where a test needs none
// of them (no tweened pop-ups, no haptics, no screens and no joystick, no
// analytics: nothing is reported, and nothing is started).
struct EngineServices {
    Engine::ILog* Log = nullptr;
    Engine::IAssetLoader* Assets = nullptr;
    Engine::TemplateInstantiator* Instantiator = nullptr;
    Engine::TweenRunner* Tweens = nullptr;
    Engine::Scheduler* Scheduler = nullptr;
    Engine::IHaptics* Haptics = nullptr;
    Engine::Random* Random = nullptr;
    Engine::UiRoot* UiRoot = nullptr;
    // The event-reporting analytics service (level and ad events).
    Engine::IAnalytics* Analytics = nullptr;
    // The second analytics service, which the game only starts.
    Engine::ISecondAnalytics* SecondAnalytics = nullptr;
    // The ad-mediation SDK, one for the whole run; null: no ads.
    Engine::IAdSdk* AdSdk = nullptr;
    // Sound effects and music; null: nothing sounds.
    Engine::IAudio* Audio = nullptr;
};

}  // namespace Tidewren::Tools
