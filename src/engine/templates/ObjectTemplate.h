#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/physics/ColliderDesc.h"
#include "engine/scene/PrimitiveMesh.h"

namespace Engine {

// A component named by content, created through the ComponentRegistry.
struct ComponentEntry {
    std::string Type;
    nlohmann::ordered_json Parameters = nlohmann::ordered_json::object();
};

// One object of a template, with its children; the file format is in
// docs/templates.md. The pose is local to the parent (for the root: to
// whatever it is instantiated under).
struct TemplateNode {
    std::string Name;
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    bool Active = true;
    std::optional<MeshDesc> Mesh;
    std::optional<ColliderDesc> Collider;
    std::vector<ComponentEntry> Components;
    std::vector<TemplateNode> Children;
};

// An object template as loaded from content/templates/.
struct ObjectTemplate {
    // The asset reference it was read from ("templates/heap.json").
    std::string Reference;
    TemplateNode Root;
};

}  // namespace Engine
