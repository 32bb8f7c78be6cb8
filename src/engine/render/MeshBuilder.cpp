/*
 * Builds the renderer's meshes as plain triangle lists without indices. Box and plane are put
 * together from Quad, the round shapes from a profile that Revolve turns around y, and flat round
 * faces from Cap. The helpers append to the caller's vector, so a shape is the sum of its calls.
 * Ring fixes the shared direction of turning, on which the winding of both Revolve and Cap
 * depends.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace Engine::MeshBuilder {
namespace {

constexpr float Pi = 3.14159265358979f;

void Append(std::vector<MeshVertex>& out, std::initializer_list<MeshVertex> vertices) {
    for (const MeshVertex& v : vertices) out.push_back(v);
}

// The corners must run counter-clockwise as seen from the side the normal points to. The quad is
// cut along a-c into two triangles that keep that order.
void Quad(std::vector<MeshVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
    Append(out, {{a, normal}, {b, normal}, {c, normal}, {a, normal}, {c, normal}, {d, normal}});
}

// Angle 0 lies on +z and grows towards +x, which is counter-clockwise seen from above.
glm::vec3 Ring(float angle, float radius, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

// A surface of revolution around y from a profile of (radius, y, normal
// radius, normal y) points, bottom to top.
struct ProfilePoint {
    float Radius, Y, NormalRadius, NormalY;
};

// Each slice joins neighbouring profile points with two triangles, so the result has slices *
// (points - 1) * 6 vertices: 14 * 8 * 6 = 672 for the default sphere. The profile must run bottom
// to top, or the faces turn inwards. Where a radius is zero, one triangle of the pair has no area.
void Revolve(std::vector<MeshVertex>& out, const std::vector<ProfilePoint>& profile, int slices) {
    for (int s = 0; s < slices; ++s) {
        const float a0 = 2 * Pi * static_cast<float>(s) / static_cast<float>(slices);
        // Computed just as the next slice computes its a0, so that neighbouring slices share their
        // edge exactly.
        const float a1 = 2 * Pi * static_cast<float>(s + 1) / static_cast<float>(slices);
        for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
            const ProfilePoint& p = profile[i];
            const ProfilePoint& q = profile[i + 1];
            // The tiny y keeps normalize from dividing by zero should a profile hold a zero
            // normal; beside a normal of ordinary length it does not show.
            const MeshVertex v00{Ring(a0, p.Radius, p.Y), glm::normalize(Ring(a0, p.NormalRadius, p.NormalY) + glm::vec3(0, 1e-9f, 0))};
            const MeshVertex v01{Ring(a1, p.Radius, p.Y), glm::normalize(Ring(a1, p.NormalRadius, p.NormalY) + glm::vec3(0, 1e-9f, 0))};
            const MeshVertex v10{Ring(a0, q.Radius, q.Y), glm::normalize(Ring(a0, q.NormalRadius, q.NormalY) + glm::vec3(0, 1e-9f, 0))};
            const MeshVertex v11{Ring(a1, q.Radius, q.Y), glm::normalize(Ring(a1, q.NormalRadius, q.NormalY) + glm::vec3(0, 1e-9f, 0))};
            Append(out, {v00, v01, v11, v00, v11, v10});
        }
    }
}

void Cap(std::vector<MeshVertex>& out, float radius, float y, bool up, int slices) {
    const glm::vec3 normal(0, up ? 1 : -1, 0);
    const glm::vec3 centre(0, y, 0);
    for (int s = 0; s < slices; ++s) {
        const float a0 = 2 * Pi * static_cast<float>(s) / static_cast<float>(slices);
        const float a1 = 2 * Pi * static_cast<float>(s + 1) / static_cast<float>(slices);
        const glm::vec3 p0 = Ring(a0, radius, y);
        const glm::vec3 p1 = Ring(a1, radius, y);
        if (up) {
            Append(out, {{centre, normal}, {p0, normal}, {p1, normal}});
        } else {
            // Swapped against the upward case, so that the fan is counter-clockwise seen from
            // below.
            Append(out, {{centre, normal}, {p1, normal}, {p0, normal}});
        }
    }
}

}  // namespace

std::vector<MeshVertex> UnitBox() {
    std::vector<MeshVertex> out;
    const float h = 0.5f;
    Quad(out, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    Quad(out, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    Quad(out, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    Quad(out, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    Quad(out, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    Quad(out, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return out;
}

std::vector<MeshVertex> UnitSphere(int slices, int stacks) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {
        // Runs from -Pi/2 at the lower pole to Pi/2 at the upper. With 8 stacks, i = 4 gives 0,
        // the equator: radius 0.5, y 0, normal straight outwards.
        const float phi = Pi * static_cast<float>(i) / static_cast<float>(stacks) - Pi / 2;
        const float r = std::cos(phi), y = std::sin(phi);
        profile.push_back({0.5f * r, 0.5f * y, r, y});
    }
    std::vector<MeshVertex> out;
    Revolve(out, profile, slices);
    return out;
}

std::vector<MeshVertex> UnitCylinder(int slices) {
    std::vector<MeshVertex> out;
    // The side and the caps have vertices of their own at the rims, so the edge stays sharp
    // instead of being shaded round.
    Revolve(out, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, slices);
    Cap(out, 0.5f, 0.5f, true, slices);
    Cap(out, 0.5f, -0.5f, false, slices);
    return out;
}

std::vector<MeshVertex> UnitCone(int slices) {
    // The side's normal leans up by the slope (radius 0.5 over height 1).
    const float ny = 0.5f, nr = 1.0f;
    std::vector<MeshVertex> out;
    // In (radius, y) the side runs along (-0.5, 1), and (1, 0.5) is at right angles to it; Revolve
    // brings the normal to length 1. The tip has radius zero and needs no cap.
    Revolve(out, {{0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}}, slices);
    Cap(out, 0.5f, -0.5f, false, slices);
    return out;
}

std::vector<MeshVertex> UnitPlane() {
    std::vector<MeshVertex> out;
    Quad(out, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}, {0, 1, 0});
    return out;
}

std::vector<MeshVertex> Capsule(float radius, float height, int slices, int stacks) {
    radius = std::max(radius, 1e-4f);
    // Radius 0.5 and height 2 give 0.5, so the poles lie at -1 and 1. Height 0.6 would give a
    // negative length; clamped to 0, it leaves a sphere of diameter 1.
    const float half = std::max(height / 2 - radius, 0.0f);  // half length of the straight part
    std::vector<ProfilePoint> profile;
    for (int i = 0; i <= stacks; ++i) {  // bottom cap, from the pole up to the equator
        const float phi = -Pi / 2 + (Pi / 2) * static_cast<float>(i) / static_cast<float>(stacks);
        profile.push_back({radius * std::cos(phi), -half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    // The equator is entered a second time, higher up by twice `half`; Revolve joins the two rings
    // into the straight side, and both have the same horizontal normal.
    for (int i = 0; i <= stacks; ++i) {  // top cap, from the equator up to the pole
        const float phi = (Pi / 2) * static_cast<float>(i) / static_cast<float>(stacks);
        profile.push_back({radius * std::cos(phi), half + radius * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
    std::vector<MeshVertex> out;
    Revolve(out, profile, slices);
    return out;
}

std::vector<MeshVertex> UnitDisc(int slices) {
    std::vector<MeshVertex> out;
    Cap(out, 0.5f, 0.0f, true, slices);
    return out;
}

}  // namespace Engine::MeshBuilder
