/*
 * Gathers the meshes of a crown, answers whether they block a view, and passes one alpha on to all
 * of them. Bind fills the part spheres and opacity handles that Hides and SetAlpha rely on, so it
 * has to run first.
 */
#include "level/canopy/CanopyView.h"

#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

void CanopyView::Bind() {
    if (_bound) return;
    _bound = true;
    std::vector<Engine::PrimitiveMesh*> meshes;
    Object().GetComponentsInChildren(meshes, true);
    _parts.reserve(meshes.size());
    _opacities.reserve(meshes.size());
    for (Engine::PrimitiveMesh* mesh : meshes) {
        Engine::SceneObject& part = mesh->Object();
        Engine::Opacity* opacity = part.GetComponent<Engine::Opacity>();
        // A new Opacity starts at the crown's present alpha, so an alpha set before binding still
        // reaches it.
        if (opacity == nullptr) opacity = &part.AddComponent<Engine::Opacity>(_alpha);
        _opacities.push_back(part.HandleOf(*opacity));
        _parts.push_back(MeshBounds(mesh->Desc(), part.LocalToWorld()));
    }
    _bounds = Enclose(_parts);
}

bool CanopyView::Hides(const glm::vec3& eye, const glm::vec3& point, float margin) const {
    // A cheap test that spares most distant crowns the loop. The margin is added here too, or a
    // part that meets the line only by its margin would be missed.
    if (!SegmentMeetsSphere(eye, point, {.Centre = _bounds.Centre, .Radius = _bounds.Radius + margin})) return false;
    for (const BoundingSphere& part : _parts) {
        if (SphereHidesPoint(eye, point, part, margin)) return true;
    }
    return false;
}

void CanopyView::SetAlpha(float alpha) {
    _alpha = alpha;
    for (const auto& handle : _opacities) {
        if (Engine::Opacity* opacity = handle.Get()) opacity->SetAlpha(alpha);
    }
}

void RegisterCanopyView(Engine::ComponentRegistry& registry) {
    Engine::RegisterWithoutParameters<CanopyView>(registry, "CanopyView");
}

}  // namespace Tidewren
