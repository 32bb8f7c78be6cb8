#pragma once

#include <cstdint>

#include "content/ISavableData.h"

namespace Tidewren {

// Where the player stands. The level does not collect it: every level starts
// with the player at its template's placement, and coins are saved with the
// game-wide amounts.
struct PlayerSaveData final : ISavableData {
    float PositionX = 0.0f;
    float PositionY = 0.0f;
    float PositionZ = 0.0f;
    std::int32_t CoinsAmount = 0;
};

}  // namespace Tidewren
