#pragma once

#include "level/swamp/SwampTargetRespawnPM.h"

namespace Tidewren {

// A heap stands again RespawnTime seconds after its burst.
using HeapPM = SwampTargetRespawnPM;

}  // namespace Tidewren
