#pragma once

#include <glm/vec3.hpp>

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class MeshShape { Box, Sphere, Cylinder, Cone, Capsule, Plane };

// What an object looks like: a primitive centred on the object's origin, in
// its local space (metres). Box: Size is the full extent on x, y and z.
// Sphere: Radius. Cylinder, cone, capsule: Radius and Height along local y
// (a capsule's height includes its caps). Plane: Size.x by Size.z, facing +y.
struct MeshDesc {
    MeshShape Shape = MeshShape::Box;
    glm::vec3 Size{1.0f};
    float Radius = 0.5f;
    float Height = 1.0f;
    Rgb Color;
    // A blob shadow under it (parts of a figure leave it to one part).
    bool CastsShadow = true;
    bool operator==(const MeshDesc&) const = default;
};

// The mesh an object shows; the renderer draws live ones.
class PrimitiveMesh final : public Component {
public:
    explicit PrimitiveMesh(MeshDesc desc) : _desc(desc) {}
    const MeshDesc& Desc() const { return _desc; }
    void SetColor(Rgb color) { _desc.Color = color; }

private:
    MeshDesc _desc;
};

}  // namespace Engine
