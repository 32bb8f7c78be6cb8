#pragma once

#include <nlohmann/json.hpp>

#include "app/LaunchOptions.h"
#include "engine/core/AppInfo.h"
#include "engine/time/FrameTime.h"
#include "game/GameEntity.h"

namespace Heapfield {

// The summary line of a run, headless or in a window.
// With a running game, also its level index, level count and resources.
nlohmann::ordered_json RunSummary(const Engine::AppInfo& app, const LaunchOptions& options,
                                  const Engine::FrameTime& time, const Tidewren::GameEntity* game);

}  // namespace Heapfield
