#pragma once

#include <type_traits>

#include "engine/scene/ObjectHandle.h"

namespace Engine {

class SceneObject;

// Names a component type without RTTI: one address per type, so that a
// component's own type is told by comparing two pointers.
using ComponentTypeKey = const void*;
template <class T>
struct ComponentTypeTag {
    static inline char Tag = 0;  // not const: never merged with another type's
};
template <class T>
ComponentTypeKey ComponentTypeKeyOf() {
    return &ComponentTypeTag<std::remove_cv_t<T>>::Tag;
}

// Behaviour attached to a scene object; game views are components. Created
// only through SceneObject::AddComponent and owned by the object, with which
// it dies (there is no removing a single component).
//
// A component is live while it is enabled, its object is active in the
// hierarchy and not destroyed. The hooks run on the main thread, guarded:
//   OnAdded      once, right after the component joined its object;
//   OnEnable     each time it becomes live (at once if added live);
//   OnDisable    each time it stops being live (also when destroyed);
//   OnDestroy    once, when its object is destroyed, after OnDisable;
//   OnTrigger*   trigger contacts of its object, only while live (see
//                PhysicsWorld for when and in which order they come);
//                OnTriggerStay only for a component that asked for it
//                with ListenForTriggerStay.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return *_object; }

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsLive() const { return _live; }

protected:
    virtual void OnAdded() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(SceneObject& /*other*/) {}
    // On every step a contact lasts after its enter; heard only once the
    // component called ListenForTriggerStay (most listeners need enter and
    // exit alone, and stays would come on every step of every contact).
    virtual void OnTriggerStay(SceneObject& /*other*/) {}
    // The other object may have been destroyed since (the handle is then
    // expired) or deactivated.
    virtual void OnTriggerExit(const ObjectHandle& /*other*/) {}

    // Called, unguarded and without allocating, whenever the world pose of
    // the object may have changed; only for components that asked with
    // WatchTransform. Must not throw.
    virtual void OnTransformChanged() noexcept {}
    void WatchTransform() { _watchesTransform = true; }
    // From now on this component hears OnTriggerStay. There is no going back.
    void ListenForTriggerStay();

private:
    friend class SceneObject;
    void UpdateLive();

    SceneObject* _object = nullptr;
    ComponentTypeKey _type = nullptr;  // the component's own (most derived) type
    bool _enabled = true;
    bool _live = false;
    bool _watchesTransform = false;
    bool _listensForStay = false;
};

}  // namespace Engine
