/*
 * Converts between resource members and their names by searching the shared resource table, so a
 * row added there is picked up here without further edits.
 */
#include "content/ResourceTypeNames.h"

#include <array>

#include "content/ResourceKinds.h"

namespace Tidewren {
namespace {

// Built at compile time with static storage, so the span handed out by AllResourceTypes stays
// valid for the whole run.
constexpr std::array<ResourceType, ResourceKinds.size()> Types = [] {
    std::array<ResourceType, ResourceKinds.size()> types{};
    for (std::size_t i = 0; i < ResourceKinds.size(); ++i) types[i] = ResourceKinds[i].Type;
    return types;
}();

}  // namespace

std::span<const ResourceType> AllResourceTypes() { return Types; }

std::string_view ResourceTypeName(ResourceType resourceType) {
    const ResourceKind* kind = FindResourceKind(resourceType);
    return kind != nullptr ? kind->Name : std::string_view();
}

std::optional<ResourceType> ParseResourceType(std::string_view name) {
    for (const ResourceKind& kind : ResourceKinds) {
        if (kind.Name == name) return kind.Type;
    }
    return std::nullopt;
}

}  // namespace Tidewren
