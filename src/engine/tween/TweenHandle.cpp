/*
 * Resolves a handle to its tween's node inside the runner and reads or changes that node. The
 * TweenHandle calls here go through Owner first, and a null result turns them into no-ops or
 * neutral answers. Kill and Complete then move from the node to its root, while the setters change
 * the node itself.
 */
#include "engine/tween/TweenHandle.h"

#include <stdexcept>

#include "engine/scene/SceneObject.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/internal/TweenNode.h"

namespace Engine {

TweenRunner* TweenHandle::Owner() const {
    // The raw pointer may dangle once the runner is gone, so the life token has to be tested
    // before anything is read through it.
    if (_runner == nullptr || _runnerLife.expired()) return nullptr;
    if (_slot >= _runner->_nodes.size()) return nullptr;
    const TweenNode& node = _runner->Node(_slot);
    // The generation tells this handle's tween from a later one that took over the same slot.
    if (node.Generation != _generation || node.State == TweenState::Free) return nullptr;
    return _runner;
}

bool TweenHandle::IsActive() const {
    TweenRunner* runner = Owner();
    return runner != nullptr && runner->Node(_slot).IsLive();
}

void TweenHandle::Kill() {
    if (TweenRunner* runner = Owner()) runner->KillRoot(runner->Root(_slot));
}

void TweenHandle::Complete() {
    if (TweenRunner* runner = Owner()) runner->CompleteRoot(runner->Root(_slot));
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenRunner* runner = Owner()) runner->Node(_slot).Curve = ease;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    TweenRunner* runner = Owner();
    // A later callback replaces the earlier one; on a tween that is no longer live it is dropped.
    if (runner != nullptr && runner->Node(_slot).IsLive()) runner->Node(_slot).OnComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::SetDelay(double seconds) {
    TweenRunner* runner = Owner();
    if (runner == nullptr) return *this;
    TweenNode& node = runner->Node(_slot);
    // Checked before the state, so a tween inside a sequence throws even when it has already
    // started.
    if (node.Parent != NoTween) throw std::logic_error("set a tween's delay before adding it to a sequence");
    if (node.State == TweenState::Waiting) node.Delay = SecondsToTicks(seconds);
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    TweenRunner* runner = Owner();
    // Start reads the flag once, to turn the end value into an absolute one, so changing it later
    // would have no effect.
    if (runner != nullptr && runner->Node(_slot).State == TweenState::Waiting) runner->Node(_slot).Relative = relative;
    return *this;
}

TweenHandle& TweenHandle::LinkTo(const SceneObject& object) {
    if (TweenRunner* runner = Owner()) {
        TweenNode& node = runner->Node(_slot);
        node.Link = object.Handle();
        node.HasLink = true;
        runner->ForgetSeenAlive(_slot);
    }
    return *this;
}

double TweenHandle::Duration() const {
    TweenRunner* runner = Owner();
    return runner != nullptr ? TicksToSeconds(runner->Node(_slot).Duration) : 0.0;
}

}  // namespace Engine
