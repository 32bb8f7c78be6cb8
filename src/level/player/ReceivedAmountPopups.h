#pragma once

#include <map>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/loop/Scheduler.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/UiRoot.h"
#include "framework/ObjectPool.h"
#include "content/ReceivedResourcesInfo.h"
#include "level/player/PopupPlacer.h"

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
//
// Pop-ups never cover one another while they show, whatever their types
// and widths: each starts StartHeight over the player's feet when that is
// clear on the picture, else where PopupPlacer finds room (over, beside or
// under the ones showing), seen through the scene's camera on a screen of
// the UI root's size. Only where it starts changes; its rise, fades and
// timing are the same wherever it is. Without a UI root, or with the player
// off the picture, pop-ups start over the player and may overlap.
class ReceivedAmountPopups {
public:
    static constexpr double RiseSeconds = 0.25;
    static constexpr double ShowSeconds = 0.35;
    static constexpr double FadeSeconds = 0.5;
    static constexpr double Lifetime = RiseSeconds + ShowSeconds + FadeSeconds;
    static constexpr float Rise = 2.0f;
    // Above the player's feet, where a pop-up starts.
    static constexpr float StartHeight = 1.0f;

    // `clock` tells when pop-ups start and end (game time, as the tweens);
    // `screen` (null: pop-ups are not kept apart) gives the picture's size.
    ReceivedAmountPopups(Engine::TemplateInstantiator& instantiator, Engine::TweenRunner& tweens,
                         const Engine::Scheduler& clock, const Engine::UiRoot* screen);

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
    const Engine::Scheduler& _clock;
    const Engine::UiRoot* _screen;
    std::map<ResourceType, std::unique_ptr<Tools::ObjectPool>> _ownPools;
    std::map<ResourceType, Tools::ObjectPool*> _pools;
    PopupPlacer _placer;
};

}  // namespace Tidewren
