/*
 * Owns the object tree from its roots and carries objects through creation, moving and
 * destruction. An attached object is held by one list, its parent's children or the roots; Detach
 * takes it out and Adopt puts it into another.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

Scene::Scene(Scheduler& scheduler) : _scheduler(scheduler) {}

Scene::~Scene() {
    _tearingDown = true;
    // The list is read afresh each time, as destroy hooks may add or remove roots; a root they
    // create is destroyed as well.
    while (!_roots.empty()) {
        SceneObject& root = *_roots.back();
        Destroy(root);
    }
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    if (parent != nullptr) {
        if (&parent->_scene != this) throw std::invalid_argument("a parent must belong to the same scene");
        if (parent->_destroyed) throw std::invalid_argument("a destroyed object cannot be a parent");
    }
    std::unique_ptr<SceneObject> object(new SceneObject(*this, ++_lastId, std::move(name)));
    SceneObject& created = *object;
    Adopt(std::move(object), parent);
    // Set directly: a new object has no components or children that would need to hear of it.
    created._activeInHierarchy = parent == nullptr || parent->_activeInHierarchy;
    ++_liveObjects;
    return created;
}

void Scene::Destroy(SceneObject& object) {
    if (object._destroyed) return;
    // The order matters. The whole subtree is marked first, so handles have expired before any
    // hook runs; RefreshActivity then brings OnDisable, and RunDestroyHooks brings OnDestroy while
    // the object still has its parent.
    object.MarkDestroyed();
    object.RefreshActivity();
    object.RunDestroyHooks();
    std::unique_ptr<SceneObject> owned = Detach(object);
    if (!owned) return;
    // At scene teardown there is no frame to wait for.
    if (_tearingDown) return;
    _scheduler.DeleteAtEndOfFrame(std::move(owned));
}

std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object) {
    auto& siblings = object._parent != nullptr ? object._parent->_children : _roots;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<SceneObject> owned = std::move(*it);
    siblings.erase(it);
    object._parent = nullptr;
    return owned;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    object->_parent = parent;
    (parent != nullptr ? parent->_children : _roots).push_back(std::move(object));
}

SceneObject* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->Name() != rootName) continue;
        // Only the first root of that name is searched, even if a later namesake holds the rest of
        // the path.
        return slash == std::string_view::npos ? root.get() : root->Find(path.substr(slash + 1));
    }
    return nullptr;
}

}  // namespace Engine
