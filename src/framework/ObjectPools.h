#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/TemplateInstantiator.h"
#include "framework/ObjectPool.h"

namespace Engine {
class TweenRunner;
}

namespace Tidewren::Tools {

// Object pools of a whole game, one per template reference, kept from one
// level to the next so that what comes and goes all through play (pop-ups,
// flying tokens) is made once per game rather than once per level. A level
// takes its pools from here instead of making its own, and gives back
// whatever it has out when it goes, with nothing of its own left running
// on them. Objects idle here wait inactive at the top of the scene. Owned
// by what outlives the levels; destroying it destroys every object its pools
// made. Main thread only.
class ObjectPools {
public:
    // `tweens` may be null when nothing tweens the objects.
    ObjectPools(Engine::TemplateInstantiator& instantiator, Engine::TweenRunner* tweens)
        : _instantiator(instantiator), _tweens(tweens) {}
    ObjectPools(const ObjectPools&) = delete;
    ObjectPools& operator=(const ObjectPools&) = delete;

    // The pool of the template loaded from `reference`: the one made the
    // first time, from that first `objectTemplate`, whatever later loads of
    // the same reference give.
    ObjectPool& For(const std::string& reference, std::shared_ptr<const Engine::ObjectTemplate> objectTemplate);
    std::size_t Count() const { return _pools.size(); }

private:
    Engine::TemplateInstantiator& _instantiator;
    Engine::TweenRunner* _tweens;
    std::map<std::string, std::unique_ptr<ObjectPool>, std::less<>> _pools;
};

}  // namespace Tidewren::Tools
