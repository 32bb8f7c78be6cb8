#pragma once

#include <memory>

namespace Engine {

class SceneObject;

// Refers to a scene object without owning it. It answers "destroyed?" the
// moment the object is destroyed, although the memory goes only at the end of
// the frame, so it never dangles. Copyable and cheap; main thread only.
class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(std::weak_ptr<const void> life, SceneObject* object) : _life(std::move(life)), _object(object) {}

    bool IsAlive() const { return _object != nullptr && !_life.expired(); }
    explicit operator bool() const { return IsAlive(); }
    // The object, or null once it has been destroyed.
    SceneObject* Get() const { return IsAlive() ? _object : nullptr; }
    SceneObject* operator->() const { return Get(); }

    // Two handles are equal when they were taken from the same object.
    friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) { return a._object == b._object; }

private:
    std::weak_ptr<const void> _life;
    SceneObject* _object = nullptr;
};

// Refers to a component of a scene object; components live as long as their
// object, so the handle expires with it.
template <class T>
class ComponentHandle {
public:
    ComponentHandle() = default;
    ComponentHandle(std::weak_ptr<const void> life, T* component) : _life(std::move(life)), _component(component) {}

    bool IsAlive() const { return _component != nullptr && !_life.expired(); }
    explicit operator bool() const { return IsAlive(); }
    T* Get() const { return IsAlive() ? _component : nullptr; }
    T* operator->() const { return Get(); }

private:
    std::weak_ptr<const void> _life;
    T* _component = nullptr;
};

}  // namespace Engine
