#pragma once

#include <string>

#include "engine/scene/ObjectHandle.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

// The component T on the part of `root` at `path`; empty when either is
// missing, so a template without the part simply lacks what it does.
template <class T>
Engine::ComponentHandle<T> ComponentAt(const Engine::SceneObject& root, const std::string& path) {
    Engine::SceneObject* object = root.Find(path);
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    return component != nullptr ? object->HandleOf(*component) : Engine::ComponentHandle<T>();
}

// Shows or hides a part that may be gone.
inline void SetPartActive(const Engine::ObjectHandle& part, bool active) {
    if (Engine::SceneObject* object = part.Get())
        object->SetActive(active);
}

}  // namespace Tidewren
