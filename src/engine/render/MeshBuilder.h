#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

// Triangles (counter-clockwise seen from outside) with one normal per vertex.
struct MeshVertex {
    glm::vec3 Position;
    glm::vec3 Normal;
};

// Unit primitives centred on the origin, scaled by the renderer per object:
// box 1x1x1, sphere of diameter 1, cylinder and cone of diameter 1 and height
// 1 along y, plane 1x1 facing +y. A capsule cannot be scaled without
// stretching its caps, so it is built for its own radius and height.
namespace MeshBuilder {
std::vector<MeshVertex> UnitBox();
std::vector<MeshVertex> UnitSphere(int slices = 14, int stacks = 8);
std::vector<MeshVertex> UnitCylinder(int slices = 14);
std::vector<MeshVertex> UnitCone(int slices = 14);
std::vector<MeshVertex> UnitPlane();
std::vector<MeshVertex> Capsule(float radius, float height, int slices = 14, int stacks = 3);
// A flat disc of diameter 1 facing +y, for shadows on the ground.
std::vector<MeshVertex> UnitDisc(int slices = 16);
}  // namespace MeshBuilder

}  // namespace Engine
