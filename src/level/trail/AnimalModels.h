#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "engine/templates/ObjectTemplate.h"
#include "content/ResourceType.h"

namespace Tidewren {

// The nine animals that walk in the trail, and the model of each. A type
// without a model (none named, its template failed to load or to build)
// still counts; its animals are simply not shown.
class AnimalModels {
public:
    static constexpr std::size_t TypeCount = 9;
    // In the order of their resource numbers.
    static constexpr std::array<ResourceType, TypeCount> Types{
        ResourceType::Cow, ResourceType::Fox, ResourceType::Rabbit, ResourceType::Chicken, ResourceType::Pig,
        ResourceType::Dog, ResourceType::Cat, ResourceType::Panda,  ResourceType::Coala};

    // Cow to Coala.
    static bool IsAnimal(ResourceType type);
    // The type's place in Types; only for animals.
    static std::size_t IndexOf(ResourceType type);

    // Ignored for anything that is not an animal; null clears the model.
    void Set(ResourceType type, std::shared_ptr<const Engine::ObjectTemplate> model);
    // Null when the type has no model or is not an animal.
    const Engine::ObjectTemplate* Get(ResourceType type) const;

private:
    std::array<std::shared_ptr<const Engine::ObjectTemplate>, TypeCount> _models;
};

}  // namespace Tidewren
