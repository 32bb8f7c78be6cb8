#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/templates/ObjectTemplate.h"

namespace Engine {

// Reads a template file (docs/templates.md). Every fault throws
// AssetDecodeError naming the reference and the field:
// "templates/heap.json: children[1].collider.radius: expected a positive number".
// Component names must be known to `registry`, and their parameters pass
// its checks.
ObjectTemplate ParseObjectTemplate(std::string_view text, const std::string& reference,
                                   const ComponentRegistry& registry);
// The same from a document already parsed.
ObjectTemplate ReadObjectTemplate(const nlohmann::ordered_json& document, const std::string& reference,
                                  const ComponentRegistry& registry);

// Writes the template in the same format, leaving out fields at their
// defaults; reading it back gives the same template (angles to 1e-4 degree,
// lengths to 1e-6 m).
nlohmann::ordered_json WriteObjectTemplate(const ObjectTemplate& objectTemplate);

}  // namespace Engine
