#pragma once

#include <map>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "framework/ObjectPool.h"
#include "content/ReceivedResourcesInfo.h"

namespace Tidewren {

// The "+N" that rises over the player when resources are credited, one
// template per resource type (types without one show nothing: animals,
// None). A pop-up shows the first WorldLabel of its template (on the object
// or below) as its text and fades the first Opacity (the icon's mesh) with
// it: up 2 units while scaling in from nothing (0.25 s), the text to full
// opacity (0.35 s), both out (0.5 s); then it goes back to its type's pool
// (Tools::ObjectPool), to be shown again as new. 1.1 s in all. Pools given
// by SetPool outlive this object, and a pop-up still showing when it goes
// ends in its time and goes back to its pool; those SetTemplate makes, and
// every pop-up they made, go with this object.
class ReceivedAmountPopups {
public:
    static constexpr double RiseSeconds = 0.25;
    static constexpr double ShowSeconds = 0.35;
    static constexpr double FadeSeconds = 0.5;
    static constexpr float Rise = 2.0f;
    // Above the player's feet, where a pop-up starts.
    static constexpr float StartHeight = 1.0f;

    ReceivedAmountPopups(Engine::TemplateInstantiator& instantiator, Engine::TweenRunner& tweens)
        : _instantiator(instantiator), _tweens(tweens) {}

    void SetTemplate(ResourceType type, std::shared_ptr<const Engine::ObjectTemplate> popup);
    // Pop-ups of `type` from `pool`, which must outlive every pop-up shown.
    void SetPool(ResourceType type, Tools::ObjectPool& pool);
    bool HasTemplate(ResourceType type) const { return _pools.count(type) != 0; }
    // The pop-ups of `type` made so far, shown or waiting (0 without a template).
    std::size_t Made(ResourceType type) const;

    // Shows `received` over `playerPosition`; false when its type has no
    // pop-up.
    bool Show(const ReceivedResourcesInfo& received, const glm::vec3& playerPosition);

private:
    Engine::TemplateInstantiator& _instantiator;
    Engine::TweenRunner& _tweens;
    std::map<ResourceType, std::unique_ptr<Tools::ObjectPool>> _ownPools;
    std::map<ResourceType, Tools::ObjectPool*> _pools;
};

}  // namespace Tidewren
