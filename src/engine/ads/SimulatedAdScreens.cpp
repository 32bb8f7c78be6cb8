/*
 * Draws the simulated full-screen ad and the test banner as ordinary UI objects under the game's
 * UiRoot. The class holds handles to the root and to what it creates, and tests them before use,
 * because the scene may destroy those objects first. Showing a full-screen ad replaces the one
 * before it. SetCountdown then updates its label, and a click on the close button only calls the
 * listener: the screen stays until HideFullscreen.
 */
#include "engine/ads/SimulatedAdScreens.h"

#include <string>
#include <utility>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiRoot.h"

namespace Engine {
namespace {

// Anchors are fractions of the parent, with y running downwards: 0 is the top edge and 1 the
// bottom. Equal anchors place a box of the given size at a point; anchors that differ stretch it
// along that axis, where a size of 0 adds nothing.
SceneObject& CreateUiObject(SceneObject& parent, std::string_view name, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 offset, glm::vec2 size) {
    SceneObject& object = parent.GetScene().CreateObject(std::string(name), &parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.AnchorMin = anchorMin;
    rect.AnchorMax = anchorMax;
    rect.Pivot = pivot;
    rect.Size = size;
    rect.SetOffset(offset);
    return object;
}

UiLabel& AddLabel(SceneObject& object, std::string_view text, float fontSize) {
    auto& label = object.AddComponent<UiLabel>();
    label.Text = std::string(text);
    label.FontSize = fontSize;
    return label;
}

// A handle whose object has already gone gives null, so cleaning up twice does no harm.
void DestroyIfAlive(const ObjectHandle& handle) {
    if (SceneObject* object = handle.Get())
        object->Destroy();
}

}  // namespace

// Keeps a handle instead of the reference, so a canvas destroyed earlier is noticed when a screen
// is to be shown.
SimulatedAdScreens::SimulatedAdScreens(UiRoot& root) : _root(root.Object().HandleOf(root)) {}

// The objects hang in the scene's tree and would stay on screen after this object is gone, so both
// are removed here.
SimulatedAdScreens::~SimulatedAdScreens() {
    HideFullscreen();
    SetBannerShown(false);
}

// Without a canvas nothing is shown and onClose is dropped without being called.
void SimulatedAdScreens::ShowFullscreen(std::string_view title, std::function<void()> onClose) {
    HideFullscreen();
    UiRoot* root = _root.Get();
    if (root == nullptr)
        return;

    // Stretched over the whole canvas; the blocker keeps every tap that
    // misses the close button from reaching the joystick or buttons below.
    SceneObject& screen = CreateUiObject(root->Object(), FullscreenName, {0.0f, 0.0f}, {1.0f, 1.0f},
                                         {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    screen.AddComponent<UiPanel>().Color = {0.06f, 0.07f, 0.12f, 0.96f};
    screen.AddComponent<UiInputBlocker>();

    SceneObject& heading = CreateUiObject(screen, "TestAdTitle", {0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f},
                                          {0.0f, 0.0f}, {460.0f, 70.0f});
    AddLabel(heading, title, 40.0f);

    SceneObject& countdown = CreateUiObject(screen, "TestAdCountdown", {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 120.0f});
    // Starts empty; the text comes from SetCountdown.
    UiLabel& countdownLabel = AddLabel(countdown, "", 72.0f);
    _countdown = countdown.HandleOf(countdownLabel);

    // Anchored to the top right corner with the pivot on the same corner, so the offset leaves a
    // gap of 24 units to both edges.
    SceneObject& close = CreateUiObject(screen, CloseButtonName, {1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f},
                                        {-24.0f, 24.0f}, {150.0f, 70.0f});
    auto& face = close.AddComponent<UiPanel>();
    face.Color = {0.9f, 0.9f, 0.92f, 1.0f};
    // Half of the button's height of 70, which makes its ends fully round.
    face.CornerRadius = 35.0f;
    auto& button = close.AddComponent<UiButton>();
    SceneObject& caption = CreateUiObject(close, "TestAdCloseCaption", {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0.5f, 0.5f}, {0.0f, 0.0f}, {140.0f, 60.0f});
    AddLabel(caption, "Close", 32.0f).Color = {0.1f, 0.1f, 0.12f, 1.0f};
    // The subscription is kept so that HideFullscreen can remove the listener.
    _closeClicked = button.AddClickListener(std::move(onClose));
    _fullscreen = screen.Handle();
}

// Does nothing when no full-screen ad is up.
void SimulatedAdScreens::SetCountdown(std::string_view text) {
    if (UiLabel* label = _countdown.Get())
        label->Text = std::string(text);
}

// Removes the listener before the button goes and does not call onClose. Clearing the handles
// leaves SetCountdown without a label until the next ad.
void SimulatedAdScreens::HideFullscreen() {
    _closeClicked.Dispose();
    DestroyIfAlive(_fullscreen);
    _fullscreen = {};
    _countdown = {};
}

void SimulatedAdScreens::SetBannerShown(bool shown) {
    // Compares with the strip itself and not with a stored flag: a banner that was destroyed along
    // with its canvas counts as hidden and can be created again.
    if (shown == _banner.IsAlive())
        return;
    if (!shown) {
        DestroyIfAlive(_banner);
        _banner = {};
        return;
    }
    UiRoot* root = _root.Get();
    if (root == nullptr)
        return;
    // Full width along the bottom edge. Not an input receiver: taps on it
    // reach the game as they would without it.
    SceneObject& strip = CreateUiObject(root->Object(), BannerName, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f},
                                        {0.0f, 0.0f}, {0.0f, 80.0f});
    strip.AddComponent<UiPanel>().Color = {0.93f, 0.93f, 0.95f, 1.0f};
    // Stretched over the strip in both directions, so the caption follows the strip's size.
    SceneObject& caption = CreateUiObject(strip, "TestBannerCaption", {0.0f, 0.0f}, {1.0f, 1.0f},
                                          {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    AddLabel(caption, "Test banner", 30.0f).Color = {0.2f, 0.2f, 0.25f, 1.0f};
    _banner = strip.Handle();
}

}  // namespace Engine
