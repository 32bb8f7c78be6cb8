#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/time/Ticks.h"

namespace Tidewren {
class GameEntity;
}

namespace Heapfield {

// How long the run took to get going, on the wall clock from the start of
// the process: to the end of its first frame (in a window, once that frame's
// swap has returned) and to the end of the first frame that ran with a level
// built, the first the player could play. Fed after every frame until both
// are known; a run that ends before a level is built has no second figure.
class StartupWatch {
public:
    // `sinceStart` is read after the frame ended.
    void AfterFrame(const Tidewren::GameEntity* game, Engine::Ticks sinceStart);
    void AfterFrame(bool levelBuilt, Engine::Ticks sinceStart);

    bool Done() const { return _firstPlayFrame.has_value(); }
    std::optional<double> FirstFrameMs() const;
    std::optional<double> FirstPlayFrameMs() const;

    // `startupFirstFrameMs` and `startupFirstPlayFrameMs`, null while not known.
    void AddTo(nlohmann::ordered_json& json) const;
    // The figures in a line for the log.
    std::string LogLine() const;

private:
    std::optional<Engine::Ticks> _firstFrame;
    std::optional<Engine::Ticks> _firstPlayFrame;
};

}  // namespace Heapfield
