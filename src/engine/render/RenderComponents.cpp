/*
 * Connects the component names "WorldLabel" and "Opacity" to code that builds them from JSON. Each
 * registration has a builder and a checker, and both go through the same reader function, so they
 * accept the same parameters.
 */
#include "engine/render/RenderComponents.h"

#include "engine/render/Opacity.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"

namespace Engine {
namespace {

using Json = nlohmann::ordered_json;

// The values used for absent parameters. The builder copies each field to the component, so these
// win over WorldLabel's own defaults.
struct LabelParameters {
    std::string Text;
    float PixelHeight = 36.0f;
    glm::vec4 Color{1.0f};
    glm::vec3 Offset{0.0f};
    float Alpha = 1.0f;
};

LabelParameters ReadLabel(const Json& parameters) {
    ParameterReader read(parameters);
    LabelParameters label;
    read.String("text", label.Text);
    read.PositiveNumber("pixelHeight", label.PixelHeight);
    read.Color("color", label.Color);
    read.Vector3("offset", label.Offset);
    read.NumberIn("alpha", 0.0f, 1.0f, label.Alpha);
    read.RefuseUnknown();
    return label;
}

float ReadOpacity(const Json& parameters) {
    ParameterReader read(parameters);
    float alpha = 1.0f;
    read.NumberIn("alpha", 0.0f, 1.0f, alpha);
    read.RefuseUnknown();
    return alpha;
}

}  // namespace

void RegisterRenderComponents(ComponentRegistry& registry) {
    registry.Register(
        "WorldLabel",
        [](SceneObject& object, const Json& parameters) -> Component& {
            // Read in full before the component is added, so that a failure here leaves the object
            // without a half-set label.
            LabelParameters read = ReadLabel(parameters);
            auto& label = object.AddComponent<WorldLabel>();
            label.Text = std::move(read.Text);
            label.PixelHeight = read.PixelHeight;
            label.Color = read.Color;
            label.Offset = read.Offset;
            label.SetAlpha(read.Alpha);
            // The checker throws the result away; bad parameters can show themselves only by an
            // exception.
            return label;
        },
        [](const Json& parameters) { ReadLabel(parameters); });
    registry.Register(
        "Opacity",
        [](SceneObject& object, const Json& parameters) -> Component& {
            // The parameters are read before AddComponent is entered, and Opacity gets its alpha
            // through the constructor.
            return object.AddComponent<Opacity>(ReadOpacity(parameters));
        },
        [](const Json& parameters) { ReadOpacity(parameters); });
}

}  // namespace Engine
