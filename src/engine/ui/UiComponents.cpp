/*
 * Connects the component names used in UI templates to code that builds the components from JSON.
 * Each kind has a reader function that fills in defaults, checks the values and throws on bad
 * parameters. Registration hands the registry two functions per name: one that reads the
 * parameters and adds the configured component to an object, and one that only runs the reader, so
 * parameters can be checked without an object. Both go through the same reader and therefore
 * accept the same input.
 */
#include "engine/ui/UiComponents.h"

#include "engine/input/FloatingJoystick.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/ParameterReader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFollowWorld.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiPanel.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// These defaults repeat those of RectTransform. They have to agree, because registration assigns
// all four fields whether or not the template gave them.
struct RectParameters {
    glm::vec2 AnchorMin{0.5f}, AnchorMax{0.5f}, Pivot{0.5f}, Size{100.0f};
};

RectParameters ReadRect(const Json& parameters) {
    ParameterReader read(parameters);
    RectParameters rect;
    // The short form sets both anchors to one point, so mixing it with either long form would be
    // ambiguous and is refused. When it is used, the two reads below find no key and leave its
    // value in place.
    if (read.Has("anchor")) {
        if (read.Has("anchorMin") || read.Has("anchorMax")) {
            throw ComponentParameterError("anchor", "give either anchor or anchorMin and anchorMax");
        }
        read.UnitVector2("anchor", rect.AnchorMin);
        rect.AnchorMax = rect.AnchorMin;
    }
    read.UnitVector2("anchorMin", rect.AnchorMin);
    read.UnitVector2("anchorMax", rect.AnchorMax);
    // Checked after defaults are filled in, so one anchor given alone is compared with the default
    // of the other: an anchorMax of (0.25, 0.25) without an anchorMin fails against 0.5.
    if (rect.AnchorMax.x < rect.AnchorMin.x || rect.AnchorMax.y < rect.AnchorMin.y) {
        throw ComponentParameterError("anchorMax", "expected at least anchorMin on both axes");
    }
    read.Vector2("pivot", rect.Pivot);
    read.Vector2("size", rect.Size);
    // Has to follow all the reads: it is given no list of names, so the reader knows the accepted
    // ones only from what was asked of it before.
    read.RefuseUnknown();
    return rect;
}

struct PanelParameters {
    glm::vec4 Color{1.0f};
    float Radius = 0.0f;
};

PanelParameters ReadPanel(const Json& parameters) {
    ParameterReader read(parameters);
    PanelParameters panel;
    read.Color("color", panel.Color);
    read.NonNegativeNumber("radius", panel.Radius);
    read.RefuseUnknown();
    return panel;
}

struct LabelParameters {
    std::string Text;
    float FontSize = 32.0f;
    glm::vec4 Color{1.0f};
    TextAlign Align = TextAlign::Center;
};

LabelParameters ReadLabel(const Json& parameters) {
    ParameterReader read(parameters);
    LabelParameters label;
    read.String("text", label.Text);
    read.PositiveNumber("fontSize", label.FontSize);
    read.Color("color", label.Color);
    // An index into the list of choices below; 1 is "center", the same default as in
    // LabelParameters.
    int align = 1;
    read.Choice("align", {"left", "center", "right"}, align);
    read.RefuseUnknown();
    // Mapped by hand, so the order of the TextAlign enumerators does not matter: "left" gives 0,
    // "right" gives 2, and what remains is centred.
    label.Align = align == 0 ? TextAlign::Left : align == 2 ? TextAlign::Right : TextAlign::Center;
    return label;
}

struct ImageParameters {
    std::string Sprite;
    glm::vec4 Color{1.0f};
    bool NativeSize = false;
};

ImageParameters ReadImage(const Json& parameters) {
    ParameterReader read(parameters);
    ImageParameters image;
    read.String("sprite", image.Sprite);
    read.Color("color", image.Color);
    read.Bool("nativeSize", image.NativeSize);
    read.RefuseUnknown();
    // Without a sprite there is no pixel size to take over, so the combination is reported when
    // the template is read.
    if (image.NativeSize && image.Sprite.empty()) throw ComponentParameterError("nativeSize", "needs a sprite");
    return image;
}

bool ReadButton(const Json& parameters) {
    ParameterReader read(parameters);
    bool interactable = true;
    read.Bool("interactable", interactable);
    read.RefuseUnknown();
    return interactable;
}

// Asks for no parameter at all, so whatever key the template gives counts as unknown.
void ReadNothing(const Json& parameters) { ParameterReader(parameters).RefuseUnknown(); }

JoystickSettings ReadJoystick(const Json& parameters) {
    ParameterReader read(parameters);
    JoystickSettings settings;
    read.PositiveNumber("range", settings.Range);
    read.NumberIn("deadZone", 0.0f, 1.0f, settings.DeadZone);
    int axes = 0;
    read.Choice("axes", {"both", "horizontal", "vertical"}, axes);
    // The index is cast directly, so the order of the names above must match the order of the
    // JoystickAxes enumerators: "both" is 0, "horizontal" 1 and "vertical" 2.
    settings.Axes = static_cast<JoystickAxes>(axes);
    read.PositiveNumber("baseSize", settings.BaseSize);
    read.PositiveNumber("knobSize", settings.KnobSize);
    read.Color("baseColor", settings.BaseColor);
    read.Color("knobColor", settings.KnobColor);
    read.Bool("keys", settings.Keys);
    read.RefuseUnknown();
    return settings;
}

glm::vec3 ReadFollow(const Json& parameters) {
    ParameterReader read(parameters);
    glm::vec3 offset(0.0f);
    read.Vector3("offset", offset);
    read.RefuseUnknown();
    return offset;
}

}  // namespace

// The pointers are captured by value in the creating functions and handed to every image, button
// and joystick made later, so they are used long after this call returns.
void RegisterUiComponents(ComponentRegistry& registry, SpriteLibrary* sprites, InputRoutes* routes) {
    registry.Register(
        "RectTransform",
        [](SceneObject& object, const Json& parameters) -> Component& {
            // Read before the object is touched, so that a parameter error leaves it without a new
            // component or half-applied values.
            const RectParameters read = ReadRect(parameters);
            // An element listed first has already brought one: configure that.
            auto* rect = object.GetComponent<RectTransform>();
            // Adding a second RectTransform would split the object's state: its elements are
            // already enlisted with the first one.
            if (rect == nullptr) rect = &object.AddComponent<RectTransform>();
            rect->AnchorMin = read.AnchorMin;
            rect->AnchorMax = read.AnchorMax;
            rect->Pivot = read.Pivot;
            rect->Size = read.Size;
            return *rect;
        },
        [](const Json& parameters) { ReadRect(parameters); });
    registry.Register(
        "Panel",
        [](SceneObject& object, const Json& parameters) -> Component& {
            const PanelParameters read = ReadPanel(parameters);
            auto& panel = object.AddComponent<UiPanel>();
            panel.Color = read.Color;
            panel.CornerRadius = read.Radius;
            return panel;
        },
        [](const Json& parameters) { ReadPanel(parameters); });
    registry.Register(
        "Label",
        [](SceneObject& object, const Json& parameters) -> Component& {
            LabelParameters read = ReadLabel(parameters);
            auto& label = object.AddComponent<UiLabel>();
            label.Text = std::move(read.Text);
            label.FontSize = read.FontSize;
            label.Color = read.Color;
            label.Align = read.Align;
            return label;
        },
        [](const Json& parameters) { ReadLabel(parameters); });
    registry.Register(
        "Image",
        [sprites](SceneObject& object, const Json& parameters) -> Component& {
            ImageParameters read = ReadImage(parameters);
            auto& image = object.AddComponent<UiImage>(sprites);
            image.Color = read.Color;
            // The name goes in before the native size is asked for, so an image whose sprite the
            // library already holds is sized at once; otherwise a later layout does it.
            if (!read.Sprite.empty()) image.SetSprite(std::move(read.Sprite));
            if (read.NativeSize) image.SetNativeSize();
            return image;
        },
        [](const Json& parameters) { ReadImage(parameters); });
    registry.Register(
        "Button",
        [routes](SceneObject& object, const Json& parameters) -> Component& {
            const bool interactable = ReadButton(parameters);
            auto& button = object.AddComponent<UiButton>(routes);
            button.Interactable = interactable;
            return button;
        },
        [](const Json& parameters) { ReadButton(parameters); });
    registry.Register(
        "InputBlocker",
        [](SceneObject& object, const Json& parameters) -> Component& {
            ReadNothing(parameters);
            return object.AddComponent<UiInputBlocker>();
        },
        [](const Json& parameters) { ReadNothing(parameters); });
    registry.Register(
        "FloatingJoystick",
        [routes](SceneObject& object, const Json& parameters) -> Component& {
            // The parameters are read as an argument, before the joystick is added, so an error
            // here adds nothing either.
            return object.AddComponent<FloatingJoystick>(ReadJoystick(parameters), routes);
        },
        [](const Json& parameters) { ReadJoystick(parameters); });
    registry.Register(
        "FollowWorld",
        [](SceneObject& object, const Json& parameters) -> Component& {
            auto& follow = object.AddComponent<UiFollowWorld>();
            // Only the offset comes from the template. The target has to be given in code through
            // SetTarget, and until then the object is laid out as usual.
            follow.WorldOffset = ReadFollow(parameters);
            return follow;
        },
        [](const Json& parameters) { ReadFollow(parameters); });
}

}  // namespace Engine
