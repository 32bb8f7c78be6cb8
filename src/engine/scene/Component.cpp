/*
 * Keeps a component's live flag in step with its enabled flag and its object's state, running a
 * hook only when the result changes.
 */
#include "engine/scene/Component.h"

#include "engine/core/Guard.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void Component::SetEnabled(bool enabled) {
    _enabled = enabled;
    UpdateLive();
}

void Component::ListenForTriggerStay() {
    if (_listensForStay) return;
    _listensForStay = true;
    // Not yet attached, there is no object to count on; SceneObject::Attach then does the
    // counting.
    if (_object != nullptr) ++_object->_stayListeners;
}

void Component::UpdateLive() {
    const bool live = _enabled && _object != nullptr && _object->IsActiveInHierarchy() && !_object->IsDestroyed();
    if (live == _live) return;
    // Stored before the hook, so that a hook calling SetEnabled compares against the new state.
    _live = live;
    ILog& log = _object->GetScene().Log();
    if (live) {
        Guarded(log, "component OnEnable", [this] { OnEnable(); });
    } else {
        Guarded(log, "component OnDisable", [this] { OnDisable(); });
    }
}

}  // namespace Engine
