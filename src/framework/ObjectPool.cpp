/*
 * Hands out scene objects made from one template and takes them back for reuse. Each entry pairs
 * an object's handle with the snapshot taken when it was made; its Out flag decides whether Take
 * may offer it and whether Return accepts it. Entries outlive their objects, so handles are
 * resolved before use.
 */
#include "framework/ObjectPool.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"

namespace Tidewren::Tools {

ObjectPool::ObjectPool(Engine::TemplateInstantiator& instantiator, Engine::TweenRunner* tweens,
                       std::shared_ptr<const Engine::ObjectTemplate> objectTemplate)
    : _instantiator(instantiator), _tweens(tweens), _template(std::move(objectTemplate)) {}

ObjectPool::~ObjectPool() {
    for (Entry& entry : _entries) {
        if (Engine::SceneObject* object = entry.Object.Get()) object->Destroy();
    }
}

Engine::SceneObject& ObjectPool::Take() {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = _entries[i];
        if (entry.Out) continue;
        Engine::SceneObject* object = entry.Object.Get();
        if (object == nullptr || !entry.Pristine.Restore(*object)) {
            if (object != nullptr) object->Destroy();
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing shifts the next entry into slot i, so the index steps back; at i = 0 it
            // wraps and the loop's ++i brings it to 0 again.
            --i;
            continue;
        }
        entry.Out = true;
        // Park switched the root off and Restore leaves the root's flag alone, so the template's
        // value is applied here.
        object->SetActive(_template->Root.Active);
        return *object;
    }
    Engine::SceneObject& made = _instantiator.Instantiate(*_template);
    // The snapshot must be taken before the caller can change the object.
    _entries.push_back({.Object = made.Handle(), .Pristine = PristineTree(made), .Out = true});
    return made;
}

void ObjectPool::Return(Engine::SceneObject& object) {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = _entries[i];
        if (entry.Object.Get() != &object) continue;
        if (!entry.Out) throw std::invalid_argument("an object was given back to its pool twice");
        entry.Out = false;
        Park(object);
        return;
    }
    throw std::invalid_argument("an object was given back to a pool that did not make it");
}

namespace {

void KillTweens(Engine::TweenRunner& tweens, const Engine::SceneObject& object) {
    tweens.Kill(object);
    // Recurses so that tweens on descendants end too, not just those on the root.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) KillTweens(tweens, object.Child(i));
}

}  // namespace

void ObjectPool::Park(Engine::SceneObject& object) {
    if (_tweens != nullptr) KillTweens(*_tweens, object);
    object.SetActive(false);
    object.SetParent(nullptr, false);
}

std::size_t ObjectPool::Made() const {
    std::size_t made = 0;
    for (const Entry& entry : _entries) made += entry.Object.IsAlive() ? 1 : 0;
    return made;
}

std::size_t ObjectPool::Idle() const {
    std::size_t idle = 0;
    for (const Entry& entry : _entries) idle += entry.Object.IsAlive() && !entry.Out ? 1 : 0;
    return idle;
}

}  // namespace Tidewren::Tools
