#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplate.h"

namespace Engine {

// A template could not be turned into objects (a component factory refused,
// or a collider with no physics world); the message names the reference and
// the object's path in the template.
class TemplateInstantiationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds scene objects from templates: the whole tree first, inactive, then
// the root takes its own active flag, so components see their complete
// object tree when they are first enabled.
class TemplateInstantiator {
public:
    // `physics` may be null when no template with a collider is instantiated.
    TemplateInstantiator(Scene& scene, const ComponentRegistry& registry, PhysicsWorld* physics);

    // A new object tree under `parent` (or at the top of the scene), keeping
    // the template root's own local pose. On failure nothing is left behind.
    SceneObject& Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);

private:
    // Where a node sits in its template, as a chain of child indices up to
    // the root (null), so that its name in a message is only spelt out when
    // something fails.
    struct NodePath {
        const NodePath* Parent = nullptr;
        std::size_t Child = 0;
    };
    static std::string Describe(const NodePath* path);

    void Build(SceneObject& object, const TemplateNode& node, const std::string& reference,
               const NodePath* path) const;

    Scene& _scene;
    const ComponentRegistry& _registry;
    PhysicsWorld* _physics;
};

}  // namespace Engine
