#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveTrigger.h"

namespace Tidewren {

// The card that ends a level: hidden while the level is played, shown when
// the player reaches the ship, naming the next level ("level 2" after the
// first) with its picture. Its button hides it and asks for the next level.
// The button's object keeps the name "NextLevelButton": the autoplayer and
// replays press it by that name.
class LevelCompleteScreenView final : public Engine::Component {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnPlayerApproachedShip;
        // Raised by the button.
        Tools::ReactiveTrigger* OnNextLevelButtonClicked;
        // The level being played; the text names the one after it.
        std::int32_t LevelIndex;
        // A picture reference, which is also the sprite's name in the UI's
        // sprite library; empty: the level has no picture and none is shown.
        std::string NextLevelIcon;
    };

    // Child paths from the view's object. The title is the template's own
    // text and needs no path.
    struct Settings {
        std::string Screen = "Screen";
        std::string NextLevelIcon = "Screen/NextLevelIcon";
        std::string NextLevelText = "Screen/NextLevelText";
        std::string NextLevelButton = "Screen/NextLevelButton";
    };

    explicit LevelCompleteScreenView(Settings settings) : _settings(std::move(settings)) {}

    void SetCtx(const Ctx& ctx);
    void Show(bool shown);
    bool IsShown() const;

protected:
    void OnEnable() override;

private:
    void FindParts();
    void ShowIcon(const std::string& sprite);

    Settings _settings;
    Ctx _ctx{};
    bool _found = false;
    Engine::ObjectHandle _screen, _icon, _text, _button;
};

// "LevelCompleteScreenView" with parameters screen, nextLevelIcon,
// nextLevelText, nextLevelButton (child paths).
void RegisterLevelCompleteScreenView(Engine::ComponentRegistry& registry);

}  // namespace Tidewren
