#pragma once

#include "engine/scene/ObjectHandle.h"

namespace Engine {

class SceneObject;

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
//                PhysicsWorld for when and in which order they come).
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
    virtual void OnTriggerStay(SceneObject& /*other*/) {}
    // The other object may have been destroyed since (the handle is then
    // expired) or deactivated.
    virtual void OnTriggerExit(const ObjectHandle& /*other*/) {}

    // Called, unguarded and without allocating, whenever the world pose of
    // the object may have changed; only for components that asked with
    // WatchTransform. Must not throw.
    virtual void OnTransformChanged() noexcept {}
    void WatchTransform() { _watchesTransform = true; }

private:
    friend class SceneObject;
    void UpdateLive();

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _live = false;
    bool _watchesTransform = false;
};

}  // namespace Engine
