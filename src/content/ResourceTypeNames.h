#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "content/ResourceType.h"

namespace Tidewren {

// The names of the resources, shared by the content files and the save
// file: each member is written by its own name ("Coin", "Block"), as the
// resource table (content/ResourceKinds.h) gives it.

// Every member in the order of its number.
std::span<const ResourceType> AllResourceTypes();
// The member's name; empty for a number that names no member.
std::string_view ResourceTypeName(ResourceType resourceType);
// The member of that exact name (case matters), or nothing.
std::optional<ResourceType> ParseResourceType(std::string_view name);

}  // namespace Tidewren
