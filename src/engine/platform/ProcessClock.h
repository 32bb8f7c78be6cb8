#pragma once

#include "engine/time/Ticks.h"

namespace Engine {

// Wall-clock nanoseconds since this process began running its own code: the
// static initialisation of the engine library, before main and after the
// dynamic loader has mapped the shared libraries (that part shows in the
// time a `--version` run takes). For the start-up figures a run reports;
// nothing in the game's logic reads it.
Ticks SinceProcessStart();

}  // namespace Engine
