/*
 * Turns named bools and triggers into a position and scale for one visual object. The setters only
 * change parameter state and record the call; the per-frame step reads that state, advances the
 * clocks and weights, and writes the pose. Loops add weighted offsets to the rest position, while
 * one-shots multiply the rest scale. The component must be added before it is enabled, since
 * enabling uses the scheduler fetched then.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ProceduralMotion.h"
#include "engine/loop/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

Animator::Animator(AnimatorSettings settings) : _settings(std::move(settings)), _speed(_settings.Speed) {
    CheckAnimatorSettings(_settings);
    // The extra one is the idle, which must come first because index 0 is the fallback loop.
    _parameters.reserve(1 + _settings.Bools.size() + _settings.Triggers.size());
    Parameter idle;
    idle.Motion = _settings.Idle;
    _parameters.push_back(idle);
    for (const auto& declared : _settings.Bools) {
        Parameter parameter;
        parameter.Id = AnimatorParameter::Hash(declared.Name);
        parameter.Name = declared.Name;
        parameter.Motion = declared.Motion;
        _parameters.push_back(std::move(parameter));
    }
    for (const auto& declared : _settings.Triggers) {
        Parameter parameter;
        parameter.Id = AnimatorParameter::Hash(declared.Name);
        parameter.Name = declared.Name;
        parameter.IsTrigger = true;
        parameter.Motion = declared.Motion;
        _parameters.push_back(std::move(parameter));
    }
}

Animator::~Animator() = default;

Animator::Parameter* Animator::Find(AnimatorParameter parameter) {
    return const_cast<Parameter*>(static_cast<const Animator*>(this)->Find(parameter));
}

const Animator::Parameter* Animator::Find(AnimatorParameter parameter) const {
    // The list is short; index 0 is the idle, which has no name.
    for (std::size_t i = 1; i < _parameters.size(); ++i) {
        if (_parameters[i].Id == parameter.Id) return &_parameters[i];
    }
    return nullptr;
}

// Finds a parameter of the wanted kind. A declared name used as the wrong kind is refused like an
// unknown one, and the caller then changes and records nothing.
Animator::Parameter* Animator::Accept(AnimatorParameter parameter, bool trigger) {
    Parameter* found = Find(parameter);
    if (found != nullptr && found->IsTrigger == trigger) return found;
    if (std::find(_warned.begin(), _warned.end(), parameter.Id) == _warned.end()) {
        _warned.push_back(parameter.Id);
        if (_scheduler != nullptr) {
            _scheduler->Log().Warning("Animator on \"" + Object().Name() + "\" has no " +
                                      (trigger ? "trigger" : "bool") + " parameter \"" + std::string(parameter.Name) +
                                      "\"");
        }
    }
    return nullptr;
}

void Animator::Record(AnimatorEventKind kind, std::string_view name, bool value) {
    AnimatorEvent event;
    if (_scheduler != nullptr) {
        event.Frame = _scheduler->Time().FrameCount;
        event.Time = _scheduler->Time().Time;
    }
    event.Kind = kind;
    // Only a view is stored, so callers pass the name held in `_parameters`, whose entries stay
    // put after construction, and not the caller's string.
    event.Parameter = name;
    event.Value = value;
    event.Speed = _speed;
    _history.push_back(event);
}

void Animator::SetBool(AnimatorParameter parameter, bool value) {
    Parameter* found = Accept(parameter, false);
    if (found == nullptr) return;
    found->Value = value;
    // Recorded even when the value was already the same.
    Record(AnimatorEventKind::Bool, found->Name, value);
}

bool Animator::GetBool(AnimatorParameter parameter) const {
    const Parameter* found = Find(parameter);
    return found != nullptr && !found->IsTrigger && found->Value;
}

void Animator::SetTrigger(AnimatorParameter parameter) {
    Parameter* found = Accept(parameter, true);
    if (found == nullptr) return;
    // Playing starts in the next step, so two sets before it play once.
    found->Pending = true;
    Record(AnimatorEventKind::Trigger, found->Name, true);
}

void Animator::ResetTrigger(AnimatorParameter parameter) {
    Parameter* found = Accept(parameter, true);
    if (found == nullptr) return;
    found->Pending = false;
    Record(AnimatorEventKind::ResetTrigger, found->Name, false);
}

void Animator::SetSpeed(float speed) {
    // Negative speeds become 0, so time never runs backwards; NaN and infinity become 1.
    _speed = std::isfinite(speed) ? std::max(speed, 0.0f) : 1.0f;
    Record(AnimatorEventKind::Speed, {}, false);
}

// The playback speed is left as it is.
void Animator::Rebind() {
    for (Parameter& parameter : _parameters) {
        parameter.Value = false;
        parameter.Pending = false;
    }
    ResetMotion();
    RestorePose();
}

void Animator::ResetMotion() {
    for (Parameter& parameter : _parameters) {
        parameter.Weight = 0.0f;
        // -1 marks a one-shot as not playing, as 0 would mean it has just started.
        parameter.Elapsed = parameter.IsTrigger ? -1 : 0;
    }
}

void Animator::OnAdded() { _scheduler = &Object().GetScene().GetScheduler(); }

void Animator::OnEnable() {
    if (!_resolved) {
        // Looked up at the first enable: a template builds every child before
        // its root becomes active.
        _resolved = true;
        SceneObject* visual = _settings.Visual.empty() ? &Object() : Object().Find(_settings.Visual);
        if (visual == nullptr) {
            _scheduler->Log().Warning("Animator on \"" + Object().Name() + "\" finds no visual \"" +
                                      _settings.Visual + "\"; it animates nothing");
        } else {
            // The rest pose is taken only once, before this animator has moved the visual; taking
            // it at a later enable could pick up a changed pose as rest.
            _visual = visual->Handle();
            _restPosition = visual->LocalPosition();
            _restScale = visual->LocalScale();
        }
    }
    // With all weights at 0, the current loop fades in from rest after each enable.
    ResetMotion();
    _everyFrame = _scheduler->EveryFrame([this] { Step(_scheduler->Time().Delta); });
}

void Animator::OnDisable() {
    // Stops the steps first, so that none can overwrite the restored pose. Bool values and pending
    // triggers are not touched.
    _everyFrame.Dispose();
    ResetMotion();
    RestorePose();
}

void Animator::Step(Ticks delta) {
    // Loops, one-shots and fades all use this scaled time: a delta of 100 at speed 1.5 counts as
    // 150, and at speed 0 running motions stand still.
    const Ticks scaled = static_cast<Ticks>(std::llround(static_cast<double>(delta) * static_cast<double>(_speed)));

    // One-shots: those running go on, then triggers set since the last frame
    // (re)start theirs.
    for (Parameter& parameter : _parameters) {
        if (!parameter.IsTrigger) continue;
        // Running one-shots advance before pending ones start, so a new one shows its first frame
        // at time 0 and a repeated trigger restarts its motion.
        if (parameter.Elapsed >= 0) {
            parameter.Elapsed += scaled;
            if (parameter.Elapsed >= SecondsToTicks(parameter.Motion.Seconds)) parameter.Elapsed = -1;
        }
        if (parameter.Pending) {
            parameter.Pending = false;
            // A trigger without a motion is still used up here.
            if (parameter.Motion.Motion != AnimatorMotion::None) parameter.Elapsed = 0;
        }
    }

    // Loops: the first true bool with a loop plays, else the idle.
    std::size_t playing = 0;
    for (std::size_t i = 1; i < _parameters.size(); ++i) {
        const Parameter& parameter = _parameters[i];
        if (!parameter.IsTrigger && parameter.Value && parameter.Motion.Motion != AnimatorMotion::None) {
            playing = i;
            break;
        }
    }
    // The share of a full blend that passes this frame: 0.05 s of a 0.2 s blend gives 0.25, about
    // four frames. Without a blend time the switch is immediate and nothing is divided by zero.
    const float fade = _settings.BlendSeconds > 0.0
                           ? static_cast<float>(TicksToSeconds(scaled) / _settings.BlendSeconds)
                           : 1.0f;
    for (std::size_t i = 0; i < _parameters.size(); ++i) {
        Parameter& loop = _parameters[i];
        if (loop.IsTrigger || loop.Motion.Motion == AnimatorMotion::None) continue;
        const bool on = i == playing;
        // A loop at zero weight starts from its beginning, while one called back during its
        // fade-out goes on from where it is, without a jump.
        if (on && loop.Weight == 0.0f) {
            loop.Elapsed = 0;
        } else if (loop.Weight > 0.0f) {
            loop.Elapsed += scaled;
        }
        // The incoming and outgoing loops move by the same amount, so they cross over in one
        // blend.
        loop.Weight = on ? std::min(loop.Weight + fade, 1.0f) : std::max(loop.Weight - fade, 0.0f);
    }
    ApplyPose();
}

void Animator::ApplyPose() {
    SceneObject* visual = _visual.Get();
    if (visual == nullptr) return;
    // Starts from rest each frame, not from the visual's current pose, or the offsets would pile
    // up.
    glm::vec3 position = _restPosition;
    glm::vec3 scale = _restScale;
    for (const Parameter& parameter : _parameters) {
        if (parameter.Motion.Motion == AnimatorMotion::None) continue;
        if (!parameter.IsTrigger) {
            if (parameter.Weight > 0.0f) {
                // Loops still fading out count too: offsets of 0.4 and 0.2 at weights 0.75 and
                // 0.25 add up to 0.35.
                position += parameter.Weight * LoopOffset(parameter.Motion, TicksToSeconds(parameter.Elapsed));
            }
        } else if (parameter.Elapsed >= 0) {
            const double length = parameter.Motion.Seconds;
            // The played part of the motion: 0.1 s of 0.4 s gives 0.25.
            const auto progress = static_cast<float>(TicksToSeconds(parameter.Elapsed) / length);
            // Overlapping one-shots combine as factors, so 1.2 and 0.5 on one axis give 0.6 of the
            // rest scale.
            scale *= OneShotScale(parameter.Motion, progress);
        }
    }
    visual->SetLocalPosition(position);
    visual->SetLocalScale(scale);
}

void Animator::RestorePose() {
    SceneObject* visual = _visual.Get();
    // Nothing to restore when the visual was not found or is gone.
    if (visual == nullptr) return;
    visual->SetLocalPosition(_restPosition);
    visual->SetLocalScale(_restScale);
}

}  // namespace Engine
