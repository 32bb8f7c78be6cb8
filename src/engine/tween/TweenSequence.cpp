// Building sequences: where each item goes on the timeline.
#include <algorithm>
#include <stdexcept>

#include "engine/tween/TweenRunner.h"
#include "engine/tween/internal/TweenNode.h"

namespace Engine {

// The new sequence is a root from the start and has no target of its own; its life depends on its
// children's targets.
SequenceHandle TweenRunner::Sequence() {
    const std::uint32_t slot = Allocate(TweenKind::Sequence);
    _roots.push_back(slot);
    return SequenceHandle(_life, this, slot, Node(slot).Generation);
}

// Refusing nested sequences keeps a parent's timeline right: the parent took over this duration
// when the sequence joined, and later items would not reach it.
std::uint32_t TweenRunner::CheckedSequence(const TweenHandle& sequence) const {
    if (sequence.Owner() != this) throw std::logic_error("the sequence has ended");
    const TweenNode& node = Node(sequence._slot);
    if (node.State != TweenState::Waiting || node.Parent != NoTween) {
        throw std::logic_error("a sequence takes items only before it starts and while it is not nested");
    }
    return sequence._slot;
}

void TweenRunner::AddToSequence(std::uint32_t sequence, const TweenHandle& tween, Ticks at, bool placeAtEnd) {
    if (tween.Owner() != this) throw std::logic_error("only a live tween of the same runner joins a sequence");
    const std::uint32_t slot = tween._slot;
    TweenNode& child = Node(slot);
    // Both sides must be roots and differ from each other, so a sequence can never end up inside
    // itself, however deep the nesting.
    if (slot == sequence || child.State != TweenState::Waiting || child.Parent != NoTween) {
        throw std::logic_error("a tween joins a sequence before it starts, and only one");
    }
    TweenNode& node = Node(sequence);
    const Ticks placedAt = placeAtEnd ? node.Duration : at;
    // The slot stays in the runner's root list; having a parent makes the runner skip it there and
    // drop it at its next update.
    child.Parent = sequence;
    // The child's own delay becomes part of its offset. Appending a tween with delay 20 and
    // duration 50 to a sequence of 100 gives offset 120 and a new length of 170, while a following
    // join starts at 100.
    child.Offset = placedAt + child.Delay;
    if (node.LastChild == NoTween) {
        node.FirstChild = slot;
    } else {
        Node(node.LastChild).NextSibling = slot;
    }
    node.LastChild = slot;
    node.LastPlacedAt = placedAt;
    node.Duration = std::max(node.Duration, child.Offset + child.Duration);
    // The sequence may already have been seen alive at the current count, without this child's
    // targets.
    ForgetSeenAlive(sequence);
}

// The callback is stored as the completion of a node without duration, so Finish fires it. The
// node never enters the root list and is freed with its sequence.
void TweenRunner::AddCallback(std::uint32_t sequence, std::function<void()> callback, Ticks at) {
    const std::uint32_t slot = Allocate(TweenKind::Callback);
    TweenNode& child = Node(slot);
    child.OnComplete = std::move(callback);
    child.Parent = sequence;
    child.Offset = at;
    TweenNode& node = Node(sequence);
    if (node.LastChild == NoTween) {
        node.FirstChild = slot;
    } else {
        Node(node.LastChild).NextSibling = slot;
    }
    node.LastChild = slot;
    node.LastPlacedAt = at;
    // A callback placed beyond the end lengthens the sequence, otherwise time would be clamped
    // before reaching it.
    node.Duration = std::max(node.Duration, at);
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    TweenRunner& runner = *_runner;
    runner.AddToSequence(runner.CheckedSequence(*this), tween, 0, true);
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    TweenRunner& runner = *_runner;
    const std::uint32_t sequence = runner.CheckedSequence(*this);
    runner.AddToSequence(sequence, tween, runner.Node(sequence).LastPlacedAt, false);
    return *this;
}

SequenceHandle& SequenceHandle::Insert(double seconds, const TweenHandle& tween) {
    TweenRunner& runner = *_runner;
    runner.AddToSequence(runner.CheckedSequence(*this), tween, SecondsToTicks(seconds), false);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(double seconds) {
    TweenRunner& runner = *_runner;
    TweenNode& node = runner.Node(runner.CheckedSequence(*this));
    // The gap counts as the last item. With 300 so far and an interval of 200, a join starts at
    // 300 and an append at 500.
    node.LastPlacedAt = node.Duration;
    node.Duration += SecondsToTicks(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    TweenRunner& runner = *_runner;
    const std::uint32_t sequence = runner.CheckedSequence(*this);
    // Placed at the current end without lengthening it, so a tween appended next starts at the
    // same moment.
    runner.AddCallback(sequence, std::move(callback), runner.Node(sequence).Duration);
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(double seconds, std::function<void()> callback) {
    TweenRunner& runner = *_runner;
    runner.AddCallback(runner.CheckedSequence(*this), std::move(callback), SecondsToTicks(seconds));
    return *this;
}

}  // namespace Engine
