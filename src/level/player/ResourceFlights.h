#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/scene/ObjectHandle.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenRunner.h"
#include "framework/ObjectPool.h"
#include "content/ResourceType.h"

namespace Tidewren {

// The token that flies from the player to a receiver at a hand-over, one
// template per resource type: taken from its type's pool (Tools::ObjectPool)
// unrotated at the start, it jumps (height 2, one jump) to the landing spot
// and goes back to the pool on landing. Only shown: the resource has changed
// hands before it leaves. The landings still to come go with this object:
// tokens in the air then go back to their pools at once. Pools given by
// SetPool outlive it; those SetTemplate makes, and every token they made, go
// with it.
class ResourceFlights {
public:
    static constexpr float JumpHeight = 2.0f;

    ResourceFlights(Engine::TemplateInstantiator& instantiator, Engine::TweenRunner& tweens)
        : _instantiator(instantiator), _tweens(tweens) {}
    ResourceFlights(const ResourceFlights&) = delete;
    ResourceFlights& operator=(const ResourceFlights&) = delete;
    ~ResourceFlights();

    void SetTemplate(ResourceType type, std::shared_ptr<const Engine::ObjectTemplate> token);
    // Tokens of `type` from `pool`, which must outlive these flights.
    void SetPool(ResourceType type, Tools::ObjectPool& pool);

    // Flies a token of `type`; `landed` runs when it lands (not when the
    // token dies first, nor once these flights are gone). False, and nothing
    // flies, without a template.
    bool Play(ResourceType type, const glm::vec3& from, const glm::vec3& to, double seconds, Engine::Ease ease,
              std::function<void()> landed);
    // The tokens of `type` made so far, flying or waiting (0 without a template).
    std::size_t Made(ResourceType type) const;

private:
    struct Flight {
        Engine::SceneObject* Token = nullptr;
        Engine::ObjectHandle Handle;
        Tools::ObjectPool* Pool = nullptr;
        std::function<void()> Landed;
    };
    void Land(Engine::SceneObject& token);

    Engine::TemplateInstantiator& _instantiator;
    Engine::TweenRunner& _tweens;
    std::map<ResourceType, std::unique_ptr<Tools::ObjectPool>> _ownPools;
    std::map<ResourceType, Tools::ObjectPool*> _pools;
    // Tokens in the air; a landed flight's slot is used again.
    std::vector<Flight> _flights;
};

}  // namespace Tidewren
