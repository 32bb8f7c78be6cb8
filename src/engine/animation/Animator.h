#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/animation/AnimatorParameter.h"
#include "engine/animation/AnimatorSettings.h"
#include "engine/core/BoundedHistory.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectHandle.h"
#include "engine/time/Ticks.h"

namespace Engine {

class Scheduler;

enum class AnimatorEventKind { Bool, Trigger, ResetTrigger, Speed };

// One call that changed the animator, as headless runs read them back. The
// parameter name views the animator's own copy: read it while the animator
// lives.
struct AnimatorEvent {
    std::int64_t Frame = 0;
    Ticks Time = 0;
    AnimatorEventKind Kind = AnimatorEventKind::Bool;
    // Empty for a speed change.
    std::string_view Parameter;
    // The bool's new value.
    bool Value = false;
    // The new speed.
    float Speed = 1.0f;

    bool operator==(const AnimatorEvent&) const = default;
};

// Plays the small procedural animations of a character or prop on its visual
// child, driven by named bool and trigger parameters (see AnimatorSettings).
//
// The animator owns the visual's local position and scale: it takes them as
// the rest pose when it is first enabled and, while live, sets rest + the
// loops' offsets (faded in and out over the blend time) and rest × the
// running one-shots' factors, every frame in the every-frame phase, on game
// time scaled by the playback speed. Move and scale the object itself, not
// its visual. Disabled (or on an inactive object) it plays nothing, puts the
// visual back to rest and keeps its parameters; triggers set meanwhile play
// when it is live again.
//
// Parameters not declared are refused with a warning (once per name), as
// content mistakes are. Every accepted call is kept in the history, with the
// frame it came in, up to HistoryCapacity entries (the oldest go first).
class Animator final : public Component {
public:
    static constexpr std::size_t HistoryCapacity = 1024;

    // Throws std::invalid_argument for settings CheckAnimatorSettings refuses.
    explicit Animator(AnimatorSettings settings);
    ~Animator() override;

    void SetBool(AnimatorParameter parameter, bool value);
    bool GetBool(AnimatorParameter parameter) const;
    void SetTrigger(AnimatorParameter parameter);
    // Forgets a trigger that has not played yet.
    void ResetTrigger(AnimatorParameter parameter);
    // Playback speed (at least 0): 2 plays twice as fast, 0 holds the pose.
    void SetSpeed(float speed);
    float Speed() const { return _speed; }
    // Back to the start: every bool false, pending triggers and running
    // one-shots dropped, loops restarted, the visual at rest. Not recorded.
    void Rebind();

    bool Declares(AnimatorParameter parameter) const { return Find(parameter) != nullptr; }
    const BoundedHistory<AnimatorEvent>& History() const { return _history; }
    // What the visual is (null before the first enable, or when it is missing).
    SceneObject* Visual() const { return _visual.Get(); }
    const AnimatorSettings& Settings() const { return _settings; }

protected:
    void OnAdded() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Parameter {
        std::uint32_t Id = 0;
        std::string Name;
        bool IsTrigger = false;
        bool Value = false;
        bool Pending = false;
        AnimatorMotionSettings Motion;
        // Loops: weight in [0, 1] and time since it came in. One-shots: time
        // since started, negative when not playing.
        float Weight = 0.0f;
        Ticks Elapsed = -1;
    };

    Parameter* Find(AnimatorParameter parameter);
    const Parameter* Find(AnimatorParameter parameter) const;
    Parameter* Accept(AnimatorParameter parameter, bool trigger);
    void Record(AnimatorEventKind kind, std::string_view name, bool value);
    void Step(Ticks delta);
    void ApplyPose();
    void RestorePose();
    void ResetMotion();

    AnimatorSettings _settings;
    float _speed;
    // Index 0 is the idle (a loop that is on while no bool's loop is), then
    // the bools in priority order, then the triggers.
    std::vector<Parameter> _parameters;
    std::vector<std::uint32_t> _warned;
    BoundedHistory<AnimatorEvent> _history{HistoryCapacity};
    Scheduler* _scheduler = nullptr;
    Subscription _everyFrame;
    ObjectHandle _visual;
    bool _resolved = false;
    glm::vec3 _restPosition{0.0f};
    glm::vec3 _restScale{1.0f};
};

}  // namespace Engine
