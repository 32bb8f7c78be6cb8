#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace Engine {

class SceneObject;
class TweenRunner;

// Refers to one tween or sequence of a TweenRunner. Copyable and cheap; every
// call is safe at any time: once the tween has finished or was killed, or the
// runner is gone, the handle is inactive and its calls do nothing.
//
// The setters return the handle for chaining and are meant for the frame the
// tween is created in: SetEase and OnComplete may come later, SetDelay and
// SetRelative only before the tween starts.
class TweenHandle {
public:
    TweenHandle() = default;

    // Waiting for its delay, or running.
    bool IsActive() const;
    // Stops where it stands: no completion callback runs (nor any of a
    // sequence's children).
    void Kill();
    // Jumps to the end now: every value is set to its end, and the completion
    // callbacks that have not run yet run once (a sequence's in timeline
    // order, then its own). For a tween inside a sequence, Kill and Complete
    // act on the outermost sequence.
    void Complete();

    TweenHandle& SetEase(Ease ease);
    // Runs, guarded, when the tween reaches its end (or is completed); never
    // after Kill or when a target was destroyed.
    TweenHandle& OnComplete(std::function<void()> callback);
    // Starts `seconds` later than it would; in a sequence the delay shifts
    // where it is placed.
    TweenHandle& SetDelay(double seconds);
    // The end value is an offset from the value found at the start (moves,
    // jumps and scales).
    TweenHandle& SetRelative(bool relative = true);
    // Also dies with `object` (for sequences and callbacks that have no
    // target of their own, or that act on another object's view).
    TweenHandle& LinkTo(const SceneObject& object);

    // Length in seconds, delay not included.
    double Duration() const;

protected:
    friend class TweenRunner;
    TweenHandle(std::weak_ptr<const void> runnerLife, TweenRunner* runner, std::uint32_t slot,
                std::uint32_t generation)
        : _runnerLife(std::move(runnerLife)), _runner(runner), _slot(slot), _generation(generation) {}

    // The runner while this handle's slot still holds its tween (finished or
    // not), else null.
    TweenRunner* Owner() const;

    std::weak_ptr<const void> _runnerLife;
    TweenRunner* _runner = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

// A timeline of tweens, built in the frame it is created (before the runner
// first updates it); a tween added to a sequence is no longer updated on its
// own. Adding throws std::logic_error for a tween that has started, belongs to
// a sequence already or comes from another runner, and for a sequence that
// has started or is itself inside a sequence.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    // After everything added so far.
    SequenceHandle& Append(const TweenHandle& tween);
    // At the same time as the item added last.
    SequenceHandle& Join(const TweenHandle& tween);
    // At `seconds` from the start of the sequence.
    SequenceHandle& Insert(double seconds, const TweenHandle& tween);
    // A pause after everything added so far.
    SequenceHandle& AppendInterval(double seconds);
    // Callbacks (guarded) at the end so far, or at `seconds`.
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(double seconds, std::function<void()> callback);

private:
    friend class TweenRunner;
    using TweenHandle::TweenHandle;
};

}  // namespace Engine
