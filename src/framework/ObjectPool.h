#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/scene/ObjectHandle.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/PristineTree.h"

namespace Engine {
class SceneObject;
class TweenRunner;
}  // namespace Engine

namespace Tidewren::Tools {

// Objects of one template used again instead of being destroyed and made
// anew, for what comes and goes all through play (pop-ups, flying tokens).
// Take hands out an object as the template makes it, at the top of the
// scene, with its root's pose and active flag: an idle one put back as it
// was made (PristineTree), or a new one when none is idle. Return stops
// every tween on it and parks it, inactive, at the top of the scene until it
// is taken again. The pool destroys every object it made, idle or out, when
// it goes: whatever runs on them (their tweens and those tweens' callbacks)
// goes with them. Main thread only.
class ObjectPool {
public:
    // `tweens` may be null when nothing tweens the objects.
    ObjectPool(Engine::TemplateInstantiator& instantiator, Engine::TweenRunner* tweens,
               std::shared_ptr<const Engine::ObjectTemplate> objectTemplate);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool();

    // Throws Engine::TemplateInstantiationError when a new object cannot be
    // made.
    Engine::SceneObject& Take();
    // Throws std::invalid_argument for an object this pool did not hand out
    // or that is back already. One destroyed meanwhile is forgotten.
    void Return(Engine::SceneObject& object);

    // Objects made and not destroyed, and those of them waiting to be taken.
    std::size_t Made() const;
    std::size_t Idle() const;

private:
    struct Entry {
        Engine::ObjectHandle Object;
        PristineTree Pristine;
        bool Out = false;
    };

    void Park(Engine::SceneObject& object);

    Engine::TemplateInstantiator& _instantiator;
    Engine::TweenRunner* _tweens;
    std::shared_ptr<const Engine::ObjectTemplate> _template;
    std::vector<Entry> _entries;
};

}  // namespace Tidewren::Tools
