/*
 * Keeps the time of the first call and of the first call with a level built, and turns both into
 * milliseconds for the JSON report and the log. Each time is written once, so further calls change
 * nothing.
 */
#include "app/StartupWatch.h"

#include <cmath>
#include <cstdio>

#include "game/GameEntity.h"
#include "game/LevelEntity.h"

namespace Heapfield {
namespace {

// A million ticks make a millisecond; dividing in two steps rounds to a tenth: 1234567890 ticks
// give 12346 tenths, or 1234.6 ms.
std::optional<double> Milliseconds(std::optional<Engine::Ticks> ticks) {
    if (!ticks) return std::nullopt;
    return std::round(static_cast<double>(*ticks) / 1e5) / 10.0;
}

nlohmann::ordered_json OrNull(std::optional<double> value) {
    if (!value) return nullptr;
    return *value;
}

std::string Describe(std::optional<double> milliseconds) {
    if (!milliseconds) return "not reached";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", *milliseconds);
    return text;
}

}  // namespace

void StartupWatch::AfterFrame(const Tidewren::GameEntity* game, Engine::Ticks sinceStart) {
    // No game or no current level counts as not built, yet the call can still set the first
    // frame's time.
    const Tidewren::LevelEntity* level = game != nullptr ? game->CurrentLevel() : nullptr;
    AfterFrame(level != nullptr && level->IsBuilt(), sinceStart);
}

void StartupWatch::AfterFrame(bool levelBuilt, Engine::Ticks sinceStart) {
    if (!_firstFrame) _firstFrame = sinceStart;
    if (levelBuilt && !_firstPlayFrame) _firstPlayFrame = sinceStart;
}

std::optional<double> StartupWatch::FirstFrameMs() const {
    return Milliseconds(_firstFrame);
}

std::optional<double> StartupWatch::FirstPlayFrameMs() const {
    return Milliseconds(_firstPlayFrame);
}

// Both keys are written even when a figure is missing, so the report keeps its shape.
void StartupWatch::AddTo(nlohmann::ordered_json& json) const {
    json["startupFirstFrameMs"] = OrNull(FirstFrameMs());
    json["startupFirstPlayFrameMs"] = OrNull(FirstPlayFrameMs());
}

std::string StartupWatch::LogLine() const {
    return "start-up: first frame " + Describe(FirstFrameMs()) + ", first frame of play " +
           Describe(FirstPlayFrameMs()) + " after the process started";
}

}  // namespace Heapfield
