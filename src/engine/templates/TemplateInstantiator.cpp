/*
 * Turns a template tree into live scene objects, depth first: an object gets its pose, then its
 * mesh, collider and registered components, and after those its children. Instantiate creates the
 * root and keeps it inactive during the build, so parent and active flag are applied last. An
 * exception on the way destroys the root and is rethrown to the caller. The NodePath links passed
 * down the recursion let an error message spell out where its node sits.
 */
#include "engine/templates/TemplateInstantiator.h"

#include "engine/physics/Collider.h"
#include "engine/scene/PrimitiveMesh.h"

namespace Engine {

TemplateInstantiator::TemplateInstantiator(Scene& scene, const ComponentRegistry& registry, PhysicsWorld* physics)
    : _scene(scene), _registry(registry), _physics(physics) {}

SceneObject& TemplateInstantiator::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
    SceneObject& root = _scene.CreateObject(objectTemplate.Root.Name);
    root.SetActive(false);
    try {
        Build(root, objectTemplate.Root, objectTemplate.Reference, nullptr);
        root.SetParent(parent, false);
    } catch (...) {
        _scene.Destroy(root);
        throw;
    }
    root.SetActive(objectTemplate.Root.Active);
    return root;
}

// "children[0].children[2]"; empty for the root.
std::string TemplateInstantiator::Describe(const NodePath* path) {
    if (path == nullptr) return {};
    const std::string above = Describe(path->Parent);
    return (above.empty() ? above : above + ".") + "children[" + std::to_string(path->Child) + "]";
}

void TemplateInstantiator::Build(SceneObject& object, const TemplateNode& node, const std::string& reference,
                                 const NodePath* path) const {
    object.SetLocalPosition(node.Position);
    object.SetLocalRotation(node.Rotation);
    object.SetLocalScale(node.Scale);
    // The root is left out because Instantiate holds it inactive until the tree is complete, then
    // sets its flag itself.
    if (path != nullptr) object.SetActive(node.Active);
    const auto where = [&reference, path] {
        return reference + ": " + (path == nullptr ? std::string("(top level)") : Describe(path));
    };

    if (node.Mesh) object.AddComponent<PrimitiveMesh>(*node.Mesh);
    if (node.Collider) {
        // The throw unwinds through the enclosing Build calls to Instantiate, which removes the
        // partly built tree.
        if (_physics == nullptr) throw TemplateInstantiationError(where() + ".collider: no physics world to hold it");
        object.AddComponent<Collider>(*_physics, *node.Collider);
    }
    for (std::size_t i = 0; i < node.Components.size(); ++i) {
        const ComponentEntry& component = node.Components[i];
        try {
            _registry.Create(component.Type, object, component.Parameters);
        } catch (const std::exception& error) {
            throw TemplateInstantiationError(where() + (path == nullptr ? "" : ".") + "components[" +
                                             std::to_string(i) + "] (" + component.Type + "): " + error.what());
        }
    }
    for (std::size_t i = 0; i < node.Children.size(); ++i) {
        const TemplateNode& child = node.Children[i];
        // Lives in this stack frame, which outlasts the recursive call, so descendants can point
        // up to it without any allocation.
        const NodePath childPath{.Parent = path, .Child = i};
        Build(_scene.CreateObject(child.Name, &object), child, reference, &childPath);
    }
}

}  // namespace Engine
