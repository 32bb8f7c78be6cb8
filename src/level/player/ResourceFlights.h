#pragma once

#include <functional>
#include <map>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "content/ResourceType.h"

namespace Tidewren {

// The token that flies from the player to a receiver at a hand-over, one
// template per resource type: made unrotated at the start, it jumps (height
// 2, one jump) to the landing spot and is destroyed on landing. Only shown:
// the resource has changed hands before it leaves.
class ResourceFlights {
public:
    static constexpr float JumpHeight = 2.0f;

    ResourceFlights(Engine::TemplateInstantiator& instantiator, Engine::TweenRunner& tweens)
        : _instantiator(instantiator), _tweens(tweens) {}

    void SetTemplate(ResourceType type, std::shared_ptr<const Engine::ObjectTemplate> token);

    // Flies a token of `type`; `landed` runs when it lands (not when the
    // token dies first). False, and nothing flies, without a template.
    bool Play(ResourceType type, const glm::vec3& from, const glm::vec3& to, double seconds, Engine::Ease ease,
              std::function<void()> landed);

private:
    Engine::TemplateInstantiator& _instantiator;
    Engine::TweenRunner& _tweens;
    std::map<ResourceType, std::shared_ptr<const Engine::ObjectTemplate>> _templates;
};

}  // namespace Tidewren
