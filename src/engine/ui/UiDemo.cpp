/*
 * Builds a small sample screen in a scene and can put its joystick into a held state. BuildDemoUi
 * creates the root, then the joystick area, then a panel whose children are the title and the
 * button, and returns pointers to components that the scene's objects own. HoldDemoJoystick takes
 * that result and feeds made-up pointer events to the root.
 */
#include "engine/ui/UiDemo.h"

#include "engine/input/FloatingJoystick.h"
#include "engine/input/InputQueue.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiRoot.h"

namespace Engine {

namespace {

// Both anchors go to one point, so the size given is the plain size of the rectangle, whatever the
// parent measures.
RectTransform& Place(SceneObject& object, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchor(anchor);
    rect.Pivot = pivot;
    rect.Size = size;
    rect.SetOffset(offset);
    return rect;
}

}  // namespace

DemoUi BuildDemoUi(Scene& scene) {
    DemoUi demo;
    demo.Root = &CreateUiRoot(scene);
    SceneObject& root = demo.Root->Object();

    // First, so that everything after it draws over the stick's area.
    SceneObject& area = scene.CreateObject("Joystick", &root);
    auto& areaRect = area.AddComponent<RectTransform>();
    // Anchors stretched from corner to corner with nothing added to the size make the area fill
    // its parent.
    areaRect.AnchorMin = glm::vec2(0.0f);
    areaRect.AnchorMax = glm::vec2(1.0f);
    areaRect.Size = glm::vec2(0.0f);
    demo.Joystick = &area.AddComponent<FloatingJoystick>();

    SceneObject& panel = scene.CreateObject("Panel", &root);
    // Anchor and pivot are both top centre, so the offset is the gap to the top edge: the panel
    // spans y 40 to 260.
    Place(panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {440.0f, 220.0f});
    demo.Panel = &panel.AddComponent<UiPanel>();
    demo.Panel->Color = {0.98f, 0.62f, 0.16f, 1.0f};
    demo.Panel->CornerRadius = 28.0f;

    SceneObject& title = scene.CreateObject("Title", &panel);
    Place(title, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 24.0f}, {400.0f, 60.0f});
    demo.Title = &title.AddComponent<UiLabel>();
    demo.Title->Text = "level 1";
    demo.Title->FontSize = 44.0f;

    SceneObject& button = scene.CreateObject("Button", &panel);
    // Hung from the panel's bottom edge, hence the negative offset: in the 220 high panel the
    // button spans y 112 to 196, clear of the title, which ends at 84.
    Place(button, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {260.0f, 84.0f});
    auto& face = button.AddComponent<UiPanel>();
    face.Color = {0.25f, 0.72f, 0.35f, 1.0f};
    face.CornerRadius = 42.0f;
    demo.Button = &button.AddComponent<UiButton>();
    SceneObject& caption = scene.CreateObject("Caption", &button);
    Place(caption, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {240.0f, 70.0f});
    auto& text = caption.AddComponent<UiLabel>();
    text.Text = "Next";
    text.FontSize = 36.0f;
    return demo;
}

void HoldDemoJoystick(const DemoUi& demo, glm::vec2 origin, glm::vec2 drag) {
    InputQueue input;
    input.Push({InputEvent::Kind::PointerDown, 0, origin, {}});
    // Events carry absolute positions, hence the sum. No release follows, so the stick stays held
    // after the call.
    input.Push({InputEvent::Kind::PointerMove, 0, origin + drag, {}});
    demo.Root->ProcessInput(input);
}

}  // namespace Engine
