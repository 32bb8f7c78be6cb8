#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Subscription.h"
#include "engine/scene/ObjectHandle.h"

namespace Engine {

class UiLabel;
class UiRoot;

// What the simulated ad SDK shows in a window, under the game's UI root: a
// full-screen test ad (a dark panel over everything with a title, a
// countdown and a "Close" button, swallowing every tap meant for the game
// below it) and a test banner strip along the bottom of the screen. Objects
// are made when shown and destroyed when hidden; a root destroyed first
// simply takes them with it.
class SimulatedAdScreens {
public:
    // Object names, for tests and for whoever presses buttons by name.
    static constexpr std::string_view FullscreenName = "TestAd";
    static constexpr std::string_view CloseButtonName = "TestAdClose";
    static constexpr std::string_view BannerName = "TestBanner";

    explicit SimulatedAdScreens(UiRoot& root);
    SimulatedAdScreens(const SimulatedAdScreens&) = delete;
    SimulatedAdScreens& operator=(const SimulatedAdScreens&) = delete;
    ~SimulatedAdScreens();

    // Shows the full-screen ad on top of the UI (in place of one already
    // shown); `onClose` runs when its close button is clicked.
    void ShowFullscreen(std::string_view title, std::function<void()> onClose);
    void SetCountdown(std::string_view text);
    void HideFullscreen();
    // The full-screen ad's object while shown, else an empty handle.
    ObjectHandle Fullscreen() const { return _fullscreen; }

    void SetBannerShown(bool shown);
    ObjectHandle Banner() const { return _banner; }

private:
    ComponentHandle<UiRoot> _root;
    ObjectHandle _fullscreen;
    ComponentHandle<UiLabel> _countdown;
    Subscription _closeClicked;
    ObjectHandle _banner;
};

}  // namespace Engine
