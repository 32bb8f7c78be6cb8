#pragma once

#include <cstdint>
#include <optional>

#include "content/ISwampTarget.h"
#include "content/ResourceType.h"
#include "content/ZoneConfigData.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/time/Ticks.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"

namespace Tidewren {

// What a level sounds like: the calm loop from the moment the level is
// loaded; a zone opening and the ship's horn when they happen in play (not
// when the level is built with them open or shown); a soft tick while the
// player swamps, on the swamper's searches but no closer together than
// MinSecondsBetweenTicks; a blip for each resource handed over, its pitch
// rising with the pace of the hand-over (its step is the pace between the
// slowest and fastest the player hands over at, on a log scale; the first of
// a run is the lowest); a coin for each credit of coins. Bursts sound where
// the targets burst (SwampTargetPM), clicks where the buttons report
// (the session). Only events after construction sound.
class LevelSoundsPM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Tools::IReadOnlyReactiveEvent<const ZoneConfigData*>* OnZoneUnlocked;
        Tools::IReadOnlyReactiveTrigger* OnShipShown;
        Tools::IReadOnlyReactiveEvent<ResourceType>* OnResourceTransferComplete;
        Tools::IReadOnlyReactiveEvent<ISwampTarget*>* OnSwampTargetDetected;
        // Up while the swamper works on a target (the player's flag).
        Engine::IReadOnlyReactiveProperty<bool>* SwampingInProgress;
        const Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourcesAmount;
        // Hand-overs a second at the lowest and the highest blip.
        float SlowestHandOverPace;
        float FastestHandOverPace;
        // Without Audio: nothing sounds.
        const Tools::EngineServices* Services;
    };

    static constexpr double MinSecondsBetweenTicks = 0.15;
    static constexpr double MinSecondsBetweenBlips = 0.04;
    static constexpr double MinSecondsBetweenCoins = 0.1;
    // A hand-over after a longer pause starts a new run at the lowest blip.
    static constexpr double HandOverRunPause = 0.5;

    // Of full scale; effects that meet (a burst under a coin under the loop)
    // stay below clipping in the mono mix.
    static constexpr float MusicVolume = 0.45f;
    static constexpr float TickVolume = 0.35f;
    static constexpr float BlipVolume = 0.5f;
    static constexpr float CoinVolume = 0.6f;
    static constexpr float ZoneOpeningVolume = 0.7f;
    static constexpr float ShipHornVolume = 0.75f;

    explicit LevelSoundsPM(Ctx ctx);

    // The blip step of a hand-over `secondsSinceLast` after the one before
    // (none: the first of a run), in [0, 1].
    float HandOverPitch(std::optional<double> secondsSinceLast) const;

private:
    void Play(std::string_view effect, float pitch, float volume);
    // Whether `last` is at least `gap` seconds ago (or never); if so it
    // becomes now.
    bool Due(std::optional<Engine::Ticks>& last, double gap) const;
    void OnHandOver();
    void OnCoinsChanged(std::int32_t before, std::int32_t after);

    Ctx _ctx;
    bool _levelLoaded = false;
    std::optional<Engine::Ticks> _lastTick;
    std::optional<Engine::Ticks> _lastBlip;
    std::optional<Engine::Ticks> _lastHandOver;
    std::optional<Engine::Ticks> _lastCoin;
};

}  // namespace Tidewren
