#pragma once

#include <array>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectHandle.h"

namespace Engine {

class Scene;

// One object of the scene: a transform (position, rotation, scale relative to
// the parent), a name, an active flag, ordered children and components.
// Units are metres, y is up and the ground is the x-z plane; forward is +z.
//
// Created by Scene::CreateObject (or by instantiating a template) and owned
// by its parent, or by the scene for a root. Destroying it deactivates it and
// its children at once, ends the subscriptions tied to it and frees it at the
// end of the frame; keep an ObjectHandle, not a pointer, across frames.
class SceneObject final {
public:
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    // Unique within the scene and increasing in creation order.
    std::uint64_t Id() const { return _id; }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return _scene; }
    ObjectHandle Handle() const { return ObjectHandle(_life, const_cast<SceneObject*>(this)); }

    // Pose relative to the parent (to the world for a root).
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const glm::vec3& position);
    void SetLocalRotation(const glm::quat& rotation);
    void SetLocalScale(const glm::vec3& scale);

    // Pose in the world. The scale is the product of the local scales up the
    // chain (exact unless a parent is both rotated and scaled unevenly).
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& position);
    void SetRotation(const glm::quat& rotation);
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    // Hierarchy. A new parent must belong to the same scene, be alive and not
    // be this object or one of its descendants (std::invalid_argument).
    // keepWorldPose keeps the object where it stands in the world; otherwise
    // its local pose is kept and it moves with the new parent.
    SceneObject* Parent() const { return _parent; }
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t ChildCount() const { return _children.size(); }
    SceneObject& Child(std::size_t index) const { return *_children.at(index); }
    // The first direct child of that name, or null.
    SceneObject* FindChild(std::string_view name) const;
    // A descendant by a path of names, "Body/Hand/Marker", or null.
    SceneObject* Find(std::string_view path) const;
    // The same as a handle, empty when nothing is found or `path` is empty
    // (views keep the parts of their template this way).
    ObjectHandle FindHandle(std::string_view path) const {
        SceneObject* found = path.empty() ? nullptr : Find(path);
        return found ? found->Handle() : ObjectHandle();
    }
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // The own flag, and whether the object is active as a whole: its flag
    // and every parent's are set, and it is not destroyed.
    bool IsActiveSelf() const { return _activeSelf; }
    bool IsActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyed() const { return _destroyed; }
    // Same as GetScene().Destroy(*this).
    void Destroy();
    // How many objects have been destroyed so far, in every scene: while the
    // count stays the same, whatever was alive at one look is alive still,
    // so that holders of many handles need not look at each of them.
    static std::uint64_t DestroyedSoFar() { return _destroyedSoFar.load(std::memory_order_relaxed); }
    // Objects in memory now, in every scene: made and not yet freed, whether
    // in the scene, destroyed and waiting for the end of the frame, or kept
    // aside by their owner. A soak run watches it for objects never freed.
    static std::size_t LiveInstances() { return _liveInstances.load(std::memory_order_relaxed); }

    // Constructs a T from `args` and attaches it; hooks as in Component.
    template <std::derived_from<Component> T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component), ComponentTypeKeyOf<T>());
        return added;
    }
    // The first component (in order of addition) that is a T, or null. T may
    // be a base class or an interface a component implements. A final
    // component type is found by its type key; any other T by a cast, whose
    // answer the object remembers until a component is added (so lookups,
    // like everything on the scene, belong to the main thread).
    template <class T>
    T* GetComponent() const {
        if constexpr (IsExactComponentType<T>()) {
            return static_cast<T*>(FindExact(ComponentTypeKeyOf<T>()));
        } else {
            return static_cast<T*>(FindCast(ComponentTypeKeyOf<T>(), &CastTo<T>));
        }
    }
    // This object's, else the first found depth-first through the children
    // in order; inactive objects are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* found = GetComponent<T>()) return found;
        for (const auto& child : _children) {
            if (auto* found = child->template GetComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& found, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& component : _components) {
            if constexpr (IsExactComponentType<T>()) {
                if (component->_type == ComponentTypeKeyOf<T>()) found.push_back(static_cast<T*>(component.get()));
            } else if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        for (const auto& child : _children) child->GetComponentsInChildren(found, includeInactive);
    }
    std::size_t ComponentCount() const { return _components.size(); }
    template <class T>
    ComponentHandle<T> HandleOf(T& component) const {
        return ComponentHandle<T>(_life, &component);
    }

    // Ends `subscription` when this object is destroyed (at once if it is).
    void TieToLifetime(Subscription subscription);
    // Ends now, and lets go of, everything tied to this object (not to its
    // children): for an object kept to be used again, whose last use must
    // leave nothing behind to fire on the next.
    void EndTied();

    // Trigger contacts, from the physics: each live component hears it in
    // order of addition while this object stays alive and active.
    void SendTriggerEnter(SceneObject& other);
    void SendTriggerStay(SceneObject& other);
    void SendTriggerExit(const ObjectHandle& other);
    // Whether any component of this object listens for stays (so that the
    // physics need not send them to an object that would ignore them).
    bool ListensForTriggerStay() const { return _stayListeners > 0; }

private:
    friend class Scene;
    friend class Component;

    SceneObject(Scene& scene, std::uint64_t id, std::string name);

    // A component of a final type is exactly that type, so its key tells.
    template <class T>
    static constexpr bool IsExactComponentType() {
        return std::is_final_v<std::remove_cv_t<T>> && std::derived_from<std::remove_cv_t<T>, Component>;
    }
    template <class T>
    static void* CastTo(Component& component) {
        return dynamic_cast<std::remove_cv_t<T>*>(&component);
    }
    Component* FindExact(ComponentTypeKey type) const;
    void* FindCast(ComponentTypeKey type, void* (*cast)(Component&)) const;

    void Attach(std::unique_ptr<Component> component, ComponentTypeKey type);
    void EnsureWorld() const;
    void MarkWorldDirty();
    void RefreshActivity();
    void MarkDestroyed();
    void RunDestroyHooks();
    template <class Hook>
    void SendTrigger(const char* what, Hook hook);

    Scene& _scene;
    std::uint64_t _id;
    std::string _name;
    std::shared_ptr<const void> _life;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    std::vector<Subscription> _tied;
    std::size_t _stayListeners = 0;

    // The latest answers of FindCast (null ones too), newest first; cleared
    // whenever a component is added, the only way the answers can change.
    struct CastAnswer {
        ComponentTypeKey Type = nullptr;
        void* Found = nullptr;
    };
    mutable std::array<CastAnswer, 2> _castAnswers{};

    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};

    // World pose, computed when asked. Invariant: a clean object has clean
    // parents, so marking can stop at an object already dirty.
    mutable glm::mat4 _world{1.0f};
    mutable glm::quat _worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 _worldScale{1.0f};
    mutable bool _worldDirty = true;

    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroyed = false;

    static inline std::atomic<std::uint64_t> _destroyedSoFar{0};
    static inline std::atomic<std::size_t> _liveInstances{0};
};

}  // namespace Engine
