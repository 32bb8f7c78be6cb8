/*
 * Drives vibration through SDL, on either a haptic device or a game controller, with at most one
 * of the two kept open. The constructor starts the SDL subsystems, picks the device and keeps it
 * in _device, which stays null when nothing can rumble. The pulses and PlayContinuous then meet in
 * Rumble, which limits the values and chooses the SDL call for the open handle. Stop makes the
 * same choice, and destroying Device closes the handle before the subsystems are released.
 */
#include "engine/haptics/SdlHaptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Engine {

namespace {

// What each pulse feels like: strength, sharpness and length.
struct Pulse {
    float Intensity;
    float Sharpness;
    double Seconds;
};

constexpr Pulse Light{0.35f, 0.8f, 0.025};
constexpr Pulse Heavy{1.0f, 0.3f, 0.06};
constexpr Pulse Bright{0.6f, 0.9f, 0.09};

constexpr Uint32 Subsystems = SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

// Clamped in 64 bits before the cast, so 5,000,000 seconds gives 4294967295 ms and does not wrap;
// 0.025 seconds gives 25.
Uint32 Milliseconds(double seconds) {
    return static_cast<Uint32>(std::clamp(std::llround(seconds * 1000.0), 0LL, 0xFFFFFFFFLL));
}

Uint16 Motor(float level) { return static_cast<Uint16>(std::lround(std::clamp(level, 0.0f, 1.0f) * 65535.0f)); }

}  // namespace

struct SdlHaptics::Device {
    SDL_Haptic* Haptic = nullptr;
    SDL_GameController* Controller = nullptr;

    ~Device() {
        if (Haptic != nullptr) SDL_HapticClose(Haptic);
        if (Controller != nullptr) SDL_GameControllerClose(Controller);
        SDL_QuitSubSystem(Subsystems);
    }
};

SdlHaptics::SdlHaptics(ILog& log) : _log(log) {
    if (SDL_InitSubSystem(Subsystems) != 0) {
        _log.Debug(std::string("SDL haptics could not start: ") + SDL_GetError());
        return;
    }
    // Made once the subsystems are up, so that its destructor, which quits them, also covers the
    // early return below.
    auto device = std::make_unique<Device>();
    for (int i = 0; i < SDL_NumHaptics() && device->Haptic == nullptr; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (haptic == nullptr) continue;
        // SDL needs the rumble effect initialised before it can be played; a device that fails
        // here is closed and the next one tried.
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            device->Haptic = haptic;
        } else {
            SDL_HapticClose(haptic);
        }
    }
    for (int i = 0; i < SDL_NumJoysticks() && device->Haptic == nullptr && device->Controller == nullptr; ++i) {
        if (SDL_IsGameController(i) != SDL_TRUE) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller == nullptr) continue;
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
            device->Controller = controller;
        } else {
            SDL_GameControllerClose(controller);
        }
    }
    if (device->Haptic == nullptr && device->Controller == nullptr) {
        // Nothing to rumble: the subsystems are released with the device.
        return;
    }
    _device = std::move(device);
}

// Defaulted here because unique_ptr needs the complete Device to delete it, and the header merely
// declares it.
SdlHaptics::~SdlHaptics() = default;

bool SdlHaptics::IsAvailable() const { return _device != nullptr; }

void SdlHaptics::Rumble(float intensity, float sharpness, double seconds) {
    if (_device == nullptr) {
        if (!_reportedUnavailable) {
            _reportedUnavailable = true;
            _log.Info("Haptics are unavailable: no haptic device or rumble controller");
        }
        return;
    }
    intensity = std::clamp(intensity, 0.0f, 1.0f);
    sharpness = std::clamp(sharpness, 0.0f, 1.0f);
    const Uint32 length = Milliseconds(seconds);
    // The haptic call takes strength and length, so sharpness has no effect there. On a controller
    // HeavyImpact (1.0, 0.3) gives the slow motor 0.85 and the fast one 0.65.
    if (_device->Haptic != nullptr) {
        SDL_HapticRumblePlay(_device->Haptic, intensity, length);
    } else {
        // Sharpness shifts the balance from the slow, heavy motor to the fast one.
        SDL_GameControllerRumble(_device->Controller, Motor(intensity * (1.0f - 0.5f * sharpness)),
                                 Motor(intensity * (0.5f + 0.5f * sharpness)), length);
    }
}

void SdlHaptics::LightImpact() { Rumble(Light.Intensity, Light.Sharpness, Light.Seconds); }
void SdlHaptics::HeavyImpact() { Rumble(Heavy.Intensity, Heavy.Sharpness, Heavy.Seconds); }
void SdlHaptics::Success() { Rumble(Bright.Intensity, Bright.Sharpness, Bright.Seconds); }

void SdlHaptics::PlayContinuous(float intensity, float sharpness, double maxSeconds) {
    Rumble(intensity, sharpness, std::max(maxSeconds, 0.0));
}

void SdlHaptics::Stop() {
    if (_device == nullptr) return;
    if (_device->Haptic != nullptr) {
        SDL_HapticRumbleStop(_device->Haptic);
    } else {
        SDL_GameControllerRumble(_device->Controller, 0, 0, 0);
    }
}

}  // namespace Engine
