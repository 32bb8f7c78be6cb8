#include "content/ResourceTypeNames.h"

#include <array>
#include <utility>

namespace Tidewren {
namespace {

constexpr std::array<std::pair<ResourceType, std::string_view>, 17> NameTable{{
    {ResourceType::None, "None"},       {ResourceType::Block, "Block"},   {ResourceType::Coin, "Coin"},
    {ResourceType::Crystal, "Crystal"}, {ResourceType::Cow, "Cow"},       {ResourceType::Fox, "Fox"},
    {ResourceType::Rabbit, "Rabbit"},   {ResourceType::Chicken, "Chicken"}, {ResourceType::Pig, "Pig"},
    {ResourceType::Dog, "Dog"},         {ResourceType::Cat, "Cat"},       {ResourceType::Panda, "Panda"},
    {ResourceType::Coala, "Coala"},     {ResourceType::Apple, "Apple"},   {ResourceType::Orange, "Orange"},
    {ResourceType::Berry, "Berry"},     {ResourceType::Pumpkin, "Pumpkin"},
}};

constexpr std::array<ResourceType, NameTable.size()> MakeTypes() {
    std::array<ResourceType, NameTable.size()> types{};
    for (std::size_t i = 0; i < NameTable.size(); ++i) types[i] = NameTable[i].first;
    return types;
}

constexpr std::array<ResourceType, NameTable.size()> Types = MakeTypes();

}  // namespace

std::span<const ResourceType> AllResourceTypes() { return Types; }

std::string_view ResourceTypeName(ResourceType resourceType) {
    for (const auto& [type, name] : NameTable) {
        if (type == resourceType) return name;
    }
    return {};
}

std::optional<ResourceType> ParseResourceType(std::string_view name) {
    for (const auto& [type, typeName] : NameTable) {
        if (typeName == name) return type;
    }
    return std::nullopt;
}

}  // namespace Tidewren
