#pragma once

#include <string>

#include "content/ResourceType.h"

namespace Tidewren {

// How the content rules write values into their messages: numbers as the
// shortest text that reads back ("0.5", "3"), resource types by name, or by
// number when the value has none (a stray number in a file).
std::string FaultNumber(float value);
std::string FaultResourceName(ResourceType type);

}  // namespace Tidewren
