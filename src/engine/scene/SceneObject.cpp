/*
 * Implements a node of the scene tree: its pose, activity, components and end of life. Setting a
 * local pose only marks world poses stale down the tree, and the next read recomputes what it
 * needs from the ancestors down. Activity also passes from parent to child and reaches components
 * through UpdateLive. Scene::Destroy drives the end in three steps: MarkDestroyed,
 * RefreshActivity, RunDestroyHooks. Hooks may call back into the object, so the activity, destroy
 * and trigger loops go by index.
 */
#include "engine/scene/SceneObject.h"

#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Guard.h"
#include "engine/scene/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::uint64_t id, std::string name)
    : _scene(scene), _id(id), _name(std::move(name)), _life(std::make_shared<char>(0)) {
    // Relaxed is enough for a plain count that orders no other memory.
    _liveInstances.fetch_add(1, std::memory_order_relaxed);
}

SceneObject::~SceneObject() { _liveInstances.fetch_sub(1, std::memory_order_relaxed); }

void SceneObject::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    MarkWorldDirty();
}

void SceneObject::SetLocalRotation(const glm::quat& rotation) {
    // mat4_cast expects a unit quaternion; any other length would distort the world matrix.
    _localRotation = glm::normalize(rotation);
    MarkWorldDirty();
}

void SceneObject::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    MarkWorldDirty();
}

// Cleans the ancestors before itself, which gives the rule MarkWorldDirty relies on: a clean
// object has no stale ancestor.
void SceneObject::EnsureWorld() const {
    if (!_worldDirty) return;
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                            glm::scale(glm::mat4(1.0f), _localScale);
    if (_parent != nullptr) {
        _parent->EnsureWorld();
        _world = _parent->_world * local;
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        // Multiplied per axis, so it is only approximate below a rotated object with uneven scale:
        // under a parent scaled (2, 1, 1), a child turned 90 degrees about z still reports 2 on x,
        // though its x axis lies along the parent's y.
        _worldScale = _parent->_worldScale * _localScale;
    } else {
        _world = local;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _worldDirty = false;
}

void SceneObject::MarkWorldDirty() {
    // A stale object has only stale descendants, so there is nothing left to mark. It also means
    // that watchers hear of a series of moves once, until something reads the pose again.
    if (_worldDirty) return;
    _worldDirty = true;
    for (const auto& component : _components) {
        if (component->_watchesTransform) component->OnTransformChanged();
    }
    for (const auto& child : _children) child->MarkWorldDirty();
}

glm::vec3 SceneObject::Position() const {
    EnsureWorld();
    return glm::vec3(_world[3]);
}

glm::quat SceneObject::Rotation() const {
    EnsureWorld();
    return _worldRotation;
}

glm::vec3 SceneObject::LossyScale() const {
    EnsureWorld();
    return _worldScale;
}

const glm::mat4& SceneObject::LocalToWorld() const {
    EnsureWorld();
    return _world;
}

// Inverts the matrix on every call, with no cache; a zero scale on any axis leaves it without an
// inverse.
glm::mat4 SceneObject::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

void SceneObject::SetPosition(const glm::vec3& position) {
    // With an unrotated, unscaled parent at (10, 0, 0), the world position (12, 0, 0) becomes the
    // local (2, 0, 0).
    SetLocalPosition(_parent != nullptr ? _parent->InverseTransformPoint(position) : position);
}

void SceneObject::SetRotation(const glm::quat& rotation) {
    SetLocalRotation(_parent != nullptr ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

glm::vec3 SceneObject::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 SceneObject::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// Uses the rotation alone, so scale and position have no effect and the length is kept.
glm::vec3 SceneObject::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

glm::vec3 SceneObject::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

glm::vec3 SceneObject::Forward() const { return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f); }
glm::vec3 SceneObject::Right() const { return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f); }
glm::vec3 SceneObject::Up() const { return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f); }

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = _parent; p != nullptr; p = p->_parent) {
        if (p == &ancestor) return true;
    }
    return false;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == _parent || _destroyed) return;
    if (parent != nullptr) {
        if (&parent->_scene != &_scene) throw std::invalid_argument("a parent must belong to the same scene");
        if (parent->_destroyed) throw std::invalid_argument("a destroyed object cannot be a parent");
        // A loop would leave the objects owning each other, out of reach of the roots, and the
        // walks up the parents would not end.
        if (parent == this || parent->IsDescendantOf(*this)) {
            throw std::invalid_argument("an object cannot be parented under itself or its descendants");
        }
    }
    // Read before the move, while the old parent still counts. The reads also clean this object,
    // without which MarkWorldDirty below could return early and tell no watcher.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    _scene.Adopt(_scene.Detach(*this), parent);

    if (keepWorldPose) {
        if (parent != nullptr) {
            const glm::vec3 parentScale = parent->LossyScale();
            _localPosition = parent->InverseTransformPoint(worldPosition);
            _localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRotation);
            // A world scale of 6 under a parent scale of 2 gives 3 locally. A parent scale of zero
            // cannot be divided out, so the world value is taken as it is.
            _localScale = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                                    parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                                    parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
        } else {
            _localPosition = worldPosition;
            _localRotation = worldRotation;
            _localScale = worldScale;
        }
    }
    MarkWorldDirty();
    // The new parent may differ in activity, so this can run OnEnable or OnDisable in the subtree.
    RefreshActivity();
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : _children) {
        if (child->_name == name) return child.get();
    }
    return nullptr;
}

SceneObject* SceneObject::Find(std::string_view path) const {
    const SceneObject* at = this;
    // "Zone/Farm" looks for the child "Zone", then for "Farm" below it. An empty path gives this
    // object itself, and one slash at the end is ignored.
    while (at != nullptr && !path.empty()) {
        const std::size_t slash = path.find('/');
        at = at->FindChild(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

void SceneObject::SetActive(bool active) {
    if (_destroyed) return;
    _activeSelf = active;
    RefreshActivity();
}

void SceneObject::RefreshActivity() {
    const bool active = _activeSelf && !_destroyed && (_parent == nullptr || _parent->_activeInHierarchy);
    // Children depend on this object only through the combined flag, so if it is unchanged nothing
    // below can change.
    if (active == _activeInHierarchy) return;
    // Stored before the loops, because UpdateLive and the children's own refresh read it.
    _activeInHierarchy = active;
    // By index: a hook may add components or children.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->UpdateLive();
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActivity();
}

void SceneObject::Destroy() { _scene.Destroy(*this); }

Component* SceneObject::FindExact(ComponentTypeKey type) const {
    for (const auto& component : _components) {
        if (component->_type == type) return component.get();
    }
    return nullptr;
}

// Answers from a small list of recent lookups, newest first, before trying the cast on each
// component in the order they were added. A miss is remembered too, as null, so asking again for
// an absent type costs no casts.
void* SceneObject::FindCast(ComponentTypeKey type, void* (*cast)(Component&)) const {
    for (const CastAnswer& answer : _castAnswers) {
        if (answer.Type == type) return answer.Found;
    }
    void* found = nullptr;
    for (const auto& component : _components) {
        if ((found = cast(*component)) != nullptr) break;
    }
    // Shifts the answers back one place, dropping the oldest, to free the front for the new one.
    for (std::size_t i = _castAnswers.size() - 1; i > 0; --i) _castAnswers[i] = _castAnswers[i - 1];
    _castAnswers[0] = CastAnswer{type, found};
    return found;
}

void SceneObject::Attach(std::unique_ptr<Component> component, ComponentTypeKey type) {
    if (_destroyed) throw std::logic_error("cannot add a component to a destroyed object");
    Component& added = *component;
    added._object = this;
    added._type = type;
    _components.push_back(std::move(component));
    // The new component may satisfy a type remembered as absent.
    _castAnswers.fill(CastAnswer{});
    // Counts a request made before attaching, such as in the constructor. It has to come before
    // OnAdded: a request made there finds _object set and counts itself, so it would otherwise be
    // counted twice.
    if (added._listensForStay) ++_stayListeners;
    Guarded(_scene.Log(), "component OnAdded", [&added] { added.OnAdded(); });
    // After OnAdded, so that OnEnable finds the component set up; if OnAdded destroyed or
    // deactivated the object, the component does not become live.
    added.UpdateLive();
}

void SceneObject::TieToLifetime(Subscription subscription) {
    if (_destroyed) return;  // the subscription ends here
    _tied.push_back(std::move(subscription));
}

// Storage kept for the next use's ties.
void SceneObject::EndTied() {
    for (std::size_t i = 0; i < _tied.size(); ++i) _tied[i].Dispose();
    _tied.clear();
}

void SceneObject::MarkDestroyed() {
    _destroyed = true;
    _destroyedSoFar.fetch_add(1, std::memory_order_relaxed);
    // Expires the handles at once, although the object's memory stays until its owner frees it.
    _life.reset();
    _scene._liveObjects -= 1;
    for (const auto& child : _children) child->MarkDestroyed();
}

// Runs OnDestroy on parents before children, but ends ties the other way round, since the children
// finish theirs inside the recursion. The object is already marked, so Attach throws and
// TieToLifetime drops whatever a hook tries to add.
void SceneObject::RunDestroyHooks() {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component& component = *_components[i];
        Guarded(_scene.Log(), "component OnDestroy", [&component] { component.OnDestroy(); });
    }
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RunDestroyHooks();
    // Moved out first: disposing may run code that ties more to this object.
    std::vector<Subscription> tied = std::move(_tied);
    _tied.clear();
    for (auto& subscription : tied) subscription.Dispose();
}

template <class Hook>
void SceneObject::SendTrigger(const char* what, Hook hook) {
    // Taken once, so a component added by a hook during this event waits for the next one.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Checked before each component, as the previous hook may have destroyed or deactivated
        // this object.
        if (_destroyed || !_activeInHierarchy) return;
        Component& component = *_components[i];
        if (!component._live) continue;
        Guarded(_scene.Log(), what, [&] { hook(component); });
    }
}

void SceneObject::SendTriggerEnter(SceneObject& other) {
    SendTrigger("trigger enter", [&other](Component& c) { c.OnTriggerEnter(other); });
}

void SceneObject::SendTriggerStay(SceneObject& other) {
    SendTrigger("trigger stay", [&other](Component& c) { c.OnTriggerStay(other); });
}

void SceneObject::SendTriggerExit(const ObjectHandle& other) {
    SendTrigger("trigger exit", [&other](Component& c) { c.OnTriggerExit(other); });
}

}  // namespace Engine
