/*
 * Decides each frame which goal the pointer shows and how opaque it is. Update runs at the end of
 * the frame, asks for the next goal, drops it if its step is already learned, and hands the rest
 * to the view. _pointed is the goal of this frame, while _shown keeps the last one in place as it
 * fades out.
 */
#include "game/guidance/GoalPointerPM.h"

#include <algorithm>

#include "engine/loop/Scheduler.h"
#include "engine/scene/SceneObject.h"
#include "game/LevelEntity.h"
#include "game/guidance/GuidanceRules.h"

namespace Tidewren {

GoalPointerPM::GoalPointerPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.Services->Scheduler->EndOfFrame([this] { Update(); }));
}

bool GoalPointerPM::InPlay() const {
    const LevelEntity& level = *_ctx.Level;
    return level.IsBuilt() && level.LevelStateValue() == LevelState::LevelInProcess &&
           level.PlayerTransform().Value().Get() != nullptr;
}

void GoalPointerPM::Update() {
    GoalPointerView* view = _ctx.View->Get();
    if (!InPlay()) {
        // Leaving play clears everything at once, without a fade, so the pointer fades in from
        // zero when play resumes.
        _pointed.reset();
        _shown.reset();
        _alpha = 0.0f;
        if (view != nullptr) view->Hide();
        return;
    }
    const glm::vec3 player = _ctx.Level->PlayerTransform().Value().Get()->Position();
    _pointed = _choice.Choose(*_ctx.Level, *_ctx.ResourcesAmount, player);
    if (_pointed) {
        const std::optional<GuidanceStep> step = PointedStep(_pointed->Kind);
        if (!step || IsLearned(_ctx.Settings->Current().Guidance, *step)) _pointed.reset();
    }
    if (_pointed) _shown = _pointed;
    const float change = static_cast<float>(_ctx.Services->Scheduler->Time().DeltaSeconds() / FadeSeconds);
    // A change of goal does not restart the fade: the new goal takes over at the opacity already
    // reached.
    _alpha = std::clamp(_alpha + (_pointed ? change : -change), 0.0f, 1.0f);
    if (_alpha <= 0.0f) _shown.reset();
    // Tested only after the state has moved on, so a view that loads late joins at the current
    // goal and opacity.
    if (view == nullptr) return;
    if (_shown) {
        view->Show(_shown->Where, _shown->Bring, _alpha);
    } else {
        view->Hide();
    }
}

}  // namespace Tidewren
