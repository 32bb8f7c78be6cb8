/*
 * Measures a pop-up once and projects the result to the window on demand. Of merges the corners of
 * all active meshes into one box along the world's axes and notes the label's point, text box and
 * picture size, with world positions relative to the pop-up. At and TextAt add a new position to
 * these offsets and project them. The offsets include the pop-up's turn and scale at the time of
 * measuring, so changing either calls for a new footprint.
 */
#include "level/player/PopupFootprint.h"

#include <algorithm>

#include "engine/render/WorldLabel.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/SceneObject.h"

namespace Tidewren {

namespace {

// DejaVu Sans, as a share of the pixel height: the advance of a digit and
// of "+", and how far the ink of both reaches above and below the baseline.
constexpr float DigitAdvance = 0.55f;
constexpr float PlusAdvance = 0.72f;
constexpr float InkAboveBaseline = 0.65f;
constexpr float InkBelowBaseline = 0.03f;
// Where the renderer puts the baseline below a label's point.
constexpr float BaselineBelowPoint = 0.35f;

// Half the mesh's size along its local axes, before the object's transform. A plane has no
// thickness, so its eight corners coincide in pairs.
glm::vec3 HalfExtent(const Engine::MeshDesc& mesh) {
    switch (mesh.Shape) {
        case Engine::MeshShape::Box: return mesh.Size * 0.5f;
        case Engine::MeshShape::Sphere: return glm::vec3(mesh.Radius);
        case Engine::MeshShape::Cylinder:
        case Engine::MeshShape::Cone:
        case Engine::MeshShape::Capsule: return {mesh.Radius, mesh.Height * 0.5f, mesh.Radius};
        case Engine::MeshShape::Plane: return {mesh.Size.x * 0.5f, 0.0f, mesh.Size.z * 0.5f};
    }
    // Reached only by a Shape value outside the cases above, which is then sized as a box.
    return mesh.Size * 0.5f;
}

// As CameraView::WorldToScreen, with the matrices multiplied once for all
// the points of a pop-up; none behind the camera or beyond its range.
std::optional<glm::vec2> Project(const glm::mat4& toClip, const glm::vec3& world, glm::vec2 screen) {
    const glm::vec4 clip = toClip * glm::vec4(world, 1.0f);
    // Dividing by a w of zero or less would blow up or mirror a point that is not in front of the
    // camera.
    if (clip.w <= 0.0f) return std::nullopt;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const float depth = ndc.z * 0.5f + 0.5f;
    if (depth < 0.0f || depth > 1.0f) return std::nullopt;
    // Window y runs down while clip y runs up, hence the flip: on a 1920 by 1080 picture, ndc (0,
    // 0.5) lands at (960, 270).
    return glm::vec2((ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y);
}

// An empty `box` takes the first part whole; starting from a zero box would stretch the result to
// the window's corner.
void Include(std::optional<ScreenBox>& box, const ScreenBox& part) {
    if (!box) {
        box = part;
        return;
    }
    box->Min = glm::min(box->Min, part.Min);
    box->Max = glm::max(box->Max, part.Max);
}

}  // namespace

bool ScreenBox::Overlaps(const ScreenBox& other, glm::vec2 gap) const {
    // Strict comparisons let boxes sit exactly one gap apart: with gap.x 4, a box ending at x 100
    // is clear of one starting at 104, but not of one at 103 if they also meet vertically.
    return Min.x < other.Max.x + gap.x && other.Min.x < Max.x + gap.x && Min.y < other.Max.y + gap.y &&
           other.Min.y < Max.y + gap.y;
}

// For "+25" at height 40 the width is (0.72 + 0.55 + 0.55) * 40 = 72.8, so the box reaches 36.4 to
// either side of the anchor. The baseline lies 14 below it, which puts the top 12 above the anchor
// and the bottom 15.2 below.
ScreenBox PopupFootprint::TextBox(std::string_view text, float pixelHeight, glm::vec2 anchor) {
    float width = 0.0f;
    for (const char c : text) width += (c >= '0' && c <= '9' ? DigitAdvance : PlusAdvance) * pixelHeight;
    const float baseline = anchor.y + BaselineBelowPoint * pixelHeight;
    return {{anchor.x - width * 0.5f, baseline - InkAboveBaseline * pixelHeight},
            {anchor.x + width * 0.5f, baseline + InkBelowBaseline * pixelHeight}};
}

PopupFootprint PopupFootprint::Of(const Engine::SceneObject& popup, const Engine::WorldLabel* label) {
    PopupFootprint footprint;
    const glm::vec3 origin = popup.Position();
    footprint.AddMeshes(popup, origin);
    if (label != nullptr && (!label->Text.empty() || label->Image != 0)) {
        footprint._label = true;
        footprint._labelPoint = label->Object().Position() + label->Offset - origin;
        footprint._hasText = !label->Text.empty();
        // Built around (0, 0), so that At and TextAt need only move it to the projected point.
        footprint._text = TextBox(label->Text, label->PixelHeight, glm::vec2(0.0f));
        footprint._imageSize = label->Image != 0 ? label->ImageSize : 0.0f;
    }
    return footprint;
}

void PopupFootprint::AddMeshes(const Engine::SceneObject& object, const glm::vec3& origin) {
    // An inactive object makes its children inactive in the hierarchy too, so the whole branch can
    // be skipped.
    if (!object.IsActiveInHierarchy()) return;
    if (const auto* mesh = object.GetComponent<Engine::PrimitiveMesh>()) {
        const glm::vec3 half = HalfExtent(mesh->Desc());
        // Bits 0, 1 and 2 of `corner` pick the sign of x, y and z: corner 5 is (+x, -y, +z). All
        // eight are needed, since a rotated object may have its extremes at any of them.
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                  corner & 4 ? half.z : -half.z};
            const glm::vec3 point = object.TransformPoint(local) - origin;
            // The first point sets both bounds, and `_meshes` turns true only after both have read
            // it; otherwise the initial zeros would pull the pop-up's position into the box.
            _meshMin = _meshes ? glm::min(_meshMin, point) : point;
            _meshMax = _meshes ? glm::max(_meshMax, point) : point;
            _meshes = true;
        }
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) AddMeshes(object.Child(i), origin);
}

std::optional<ScreenBox> PopupFootprint::TextAt(const glm::vec3& position, const Engine::CameraView& view,
                                                glm::vec2 screen) const {
    if (!_hasText) return std::nullopt;
    const std::optional<glm::vec2> point = Project(view.ViewProjection(), position + _labelPoint, screen);
    if (!point) return std::nullopt;
    return _text.Moved(*point);
}

std::optional<ScreenBox> PopupFootprint::At(const glm::vec3& position, const Engine::CameraView& view,
                                            glm::vec2 screen) const {
    const glm::mat4 toClip = view.ViewProjection();
    const auto project = [&](const glm::vec3& world) { return Project(toClip, world, screen); };
    std::optional<ScreenBox> box;
    if (_meshes) {
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 offset{corner & 1 ? _meshMax.x : _meshMin.x, corner & 2 ? _meshMax.y : _meshMin.y,
                                   corner & 4 ? _meshMax.z : _meshMin.z};
            const std::optional<glm::vec2> point = project(position + offset);
            // One corner that cannot be projected voids the whole result, so a caller never
            // receives a box covering just part of the pop-up.
            if (!point) return std::nullopt;
            Include(box, {*point, *point});
        }
    }
    if (_label) {
        const std::optional<glm::vec2> point = project(position + _labelPoint);
        if (!point) return std::nullopt;
        const glm::vec2 anchor = *point;
        const ScreenBox text = _text.Moved(anchor);
        if (_hasText) Include(box, text);
        if (_imageSize > 0.0f) {
            // Left of the text, as the renderer draws it.
            const float half = _imageSize * 0.5f;
            // The picture's right edge meets the text's left edge: with text 72.8 wide and a
            // picture of 30, the shift is 36.4 + 15 = 51.4. Without text the picture is centred on
            // the point.
            const float shift = _hasText ? text.Width() * 0.5f + half : 0.0f;
            Include(box, {{anchor.x - shift - half, anchor.y - half}, {anchor.x - shift + half, anchor.y + half}});
        }
    }
    return box;
}

}  // namespace Tidewren
