#pragma once

#include "level/swamp/SwampTargetRespawnPM.h"

namespace Tidewren {

// A plant's fruit grows back RespawnTimer seconds after its burst.
using PlantPM = SwampTargetRespawnPM;

}  // namespace Tidewren
