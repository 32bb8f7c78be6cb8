/*
 * Keeps one model template per animal type, in an array indexed by the type's distance from Cow.
 */
#include "level/trail/AnimalModels.h"

#include <cstdint>

namespace Tidewren {

// The animals' resource numbers run without a gap from Cow to Coala.
static_assert(static_cast<std::int32_t>(ResourceType::Coala) - static_cast<std::int32_t>(ResourceType::Cow) +
                  1 ==
              static_cast<std::int32_t>(AnimalModels::TypeCount));

bool AnimalModels::IsAnimal(ResourceType type) {
    const auto value = static_cast<std::int32_t>(type);
    return value >= static_cast<std::int32_t>(ResourceType::Cow) &&
           value <= static_cast<std::int32_t>(ResourceType::Coala);
}

// Only valid for animals, so callers check IsAnimal first: Cow gives 0 and Coala TypeCount - 1,
// while a type below Cow would wrap to a huge index.
std::size_t AnimalModels::IndexOf(ResourceType type) {
    return static_cast<std::size_t>(static_cast<std::int32_t>(type) -
                                    static_cast<std::int32_t>(ResourceType::Cow));
}

void AnimalModels::Set(ResourceType type, std::shared_ptr<const Engine::ObjectTemplate> model) {
    if (IsAnimal(type)) _models[IndexOf(type)] = std::move(model);
}

// The pointer is borrowed from the table, whose hold on the model ends when Set replaces it.
const Engine::ObjectTemplate* AnimalModels::Get(ResourceType type) const {
    return IsAnimal(type) ? _models[IndexOf(type)].get() : nullptr;
}

}  // namespace Tidewren
