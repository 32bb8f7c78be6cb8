/*
 * Turns numbers and resource types into text for fault messages.
 */
#include "content/FaultText.h"

#include <cstdint>
#include <sstream>

#include "content/ResourceTypeNames.h"

namespace Tidewren {

std::string FaultNumber(float value) {
    std::ostringstream text;
    // Default stream formatting drops trailing zeros: 3.0f gives "3", where std::to_string gives
    // "3.000000".
    text << value;
    return text.str();
}

std::string FaultResourceName(ResourceType type) {
    const std::string_view name = ResourceTypeName(type);
    return name.empty() ? std::to_string(static_cast<std::int32_t>(type)) : std::string(name);
}

}  // namespace Tidewren
