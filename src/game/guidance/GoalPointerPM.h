#pragma once

#include <cstdint>
#include <optional>

#include "content/ResourceType.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "game/guidance/GoalChoice.h"
#include "save/SettingsStore.h"
#include "ui/GoalPointerView.h"

namespace Tidewren {

class LevelEntity;

// What the goal pointer shows: at the end of every frame of play (the level
// built and in process, the player there) it asks the level's next goal of
// a GoalChoice, as the autoplayer does, and points at it when it is a kind
// of step (PointedStep) the player has not learned yet (IsLearned, from the
// install's settings). The pointer fades in over FadeSeconds and, once there
// is nothing to point at, fades out where it was; a paused or finished
// level hides it at once. Nothing allocates once the choice's buffers have
// grown.
class GoalPointerPM final : public Tools::BaseDisposable {
public:
    static constexpr double FadeSeconds = 0.3;

    struct Ctx {
        // What the goal is chosen from; it outlives this.
        const LevelEntity* Level;
        // Only listened to.
        const Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourcesAmount;
        const SettingsStore* Settings;
        // Null until the view's template has loaded, and without a UI.
        const Engine::ComponentHandle<GoalPointerView>* View;
        const Tools::EngineServices* Services;
    };

    explicit GoalPointerPM(Ctx ctx);

    // The goal pointed at in the latest frame; none while there is nothing
    // to point at (the pointer may still be fading out).
    const std::optional<Goal>& Pointed() const { return _pointed; }
    // How much of the pointer shows, 0 to 1.
    float Alpha() const { return _alpha; }

private:
    void Update();
    bool InPlay() const;

    Ctx _ctx;
    GoalChoice _choice;
    std::optional<Goal> _pointed;
    // What it points at while fading out.
    std::optional<Goal> _shown;
    float _alpha = 0.0f;
};

}  // namespace Tidewren
