/*
 * Plays tweens held as slots in a pool: roots stand in a list, and sequences reach their children
 * through links between slots. Each update checks that a root's targets still exist, works out its
 * elapsed time and passes that down the tree, where values are started, applied and finished. User
 * callbacks run in the middle of this and may create, kill or complete tweens. Killing therefore
 * just marks nodes, and Update frees them after its pass, so slots and node references stay valid
 * while callbacks run.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/loop/Scheduler.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/internal/TweenNode.h"

namespace Engine {

TweenRunner::TweenRunner(Scheduler& scheduler, Random& random)
    : _log(scheduler.Log()), _time(scheduler.Time()), _random(random), _life(std::make_shared<char>(0)) {}

// Defined here because deleting the nodes through unique_ptr needs the full TweenNode type, which
// the header only declares.
TweenRunner::~TweenRunner() = default;

// Sets just these fields because a slot from the free list was already reset by Free, apart from
// its generation. Nodes are held by pointer, so growing the list never moves a node that a caller
// still refers to.
std::uint32_t TweenRunner::Allocate(TweenKind kind) {
    std::uint32_t slot = 0;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        _nodes.push_back(std::make_unique<TweenNode>());
        slot = static_cast<std::uint32_t>(_nodes.size() - 1);
        // Room for every slot, so that freeing never allocates.
        _free.reserve(_nodes.size());
    }
    TweenNode& node = Node(slot);
    node.Kind = kind;
    node.State = TweenState::Waiting;
    node.Created = _time.Time;
    return slot;
}

std::uint32_t TweenRunner::Create(TweenKind kind, SceneObject& target, double seconds) {
    const std::uint32_t slot = Allocate(kind);
    TweenNode& node = Node(slot);
    node.Duration = SecondsToTicks(seconds);
    node.Target = target.Handle();
    node.TargetObject = &target;
    node.HasTarget = true;
    _roots.push_back(slot);
    return slot;
}

// The handle carries the slot's generation, which Free raises, so a handle to an ended tween
// differs from one to the slot's next user.
TweenHandle TweenRunner::MakeHandle(std::uint32_t slot) const {
    return TweenHandle(_life, const_cast<TweenRunner*>(this), slot, Node(slot).Generation);
}

std::uint32_t TweenRunner::Root(std::uint32_t slot) const {
    while (Node(slot).Parent != NoTween) slot = Node(slot).Parent;
    return slot;
}

// A dead object never comes back, so targets seen alive at some count of
// destroyed objects are alive for as long as the count stays there.
bool TweenRunner::TargetsAlive(std::uint32_t slot) {
    TweenNode& node = Node(slot);
    const std::uint64_t destroyed = SceneObject::DestroyedSoFar();
    if (node.SeenAliveAt == destroyed) return true;
    if (node.HasTarget && !node.Target.IsAlive()) return false;
    if (node.HasLink && !node.Link.IsAlive()) return false;
    // Children store their own count as well, which lets TargetAlive skip the look for each of
    // them during the same pass.
    for (std::uint32_t child = node.FirstChild; child != NoTween; child = Node(child).NextSibling) {
        // A finished step no longer cares about its target.
        if (Node(child).IsLive() && !TargetsAlive(child)) return false;
    }
    node.SeenAliveAt = destroyed;
    return true;
}

bool TweenRunner::TargetAlive(TweenNode& node) const {
    return !node.HasTarget || node.SeenAliveAt == SceneObject::DestroyedSoFar() || node.Target.IsAlive();
}

// Walks up through the parents because a sequence's count vouches for everything below it;
// clearing just the inner node would leave the outer one answering from its old look.
void TweenRunner::ForgetSeenAlive(std::uint32_t slot) {
    for (; slot != NoTween; slot = Node(slot).Parent) Node(slot).SeenAliveAt = NeverSeen;
}

bool TweenRunner::Targets(std::uint32_t slot, const SceneObject& object) const {
    const TweenNode& node = Node(slot);
    if (node.HasTarget && node.Target.Get() == &object) return true;
    for (std::uint32_t child = node.FirstChild; child != NoTween; child = Node(child).NextSibling) {
        if (Node(child).IsLive() && Targets(child, object)) return true;
    }
    return false;
}

// A node that already finished keeps that state, but its children are still visited. Nothing is
// freed and no completion callback runs.
void TweenRunner::MarkKilled(std::uint32_t slot) {
    TweenNode& node = Node(slot);
    if (node.IsLive()) node.State = TweenState::Killed;
    for (std::uint32_t child = node.FirstChild; child != NoTween; child = Node(child).NextSibling) {
        MarkKilled(child);
    }
}

// The next sibling is read before the child is freed, since the reset wipes the links. The
// generation survives the reset raised by one: a slot at generation 3 comes back as 4.
void TweenRunner::Free(std::uint32_t slot) {
    TweenNode& node = Node(slot);
    for (std::uint32_t child = node.FirstChild; child != NoTween;) {
        const std::uint32_t next = Node(child).NextSibling;
        Free(child);
        child = next;
    }
    const std::uint32_t generation = node.Generation + 1;
    node = TweenNode{};
    node.Generation = generation;
    _free.push_back(slot);
}

void TweenRunner::KillRoot(std::uint32_t root) { MarkKilled(root); }

void TweenRunner::CompleteRoot(std::uint32_t root) {
    TweenNode& node = Node(root);
    if (!node.IsLive()) return;
    // Called from one of this root's own callbacks: advancing again here would re-enter a tree
    // that is still being walked, so AdvanceRoot picks the request up afterwards.
    if (node.Advancing) {
        node.CompleteRequested = true;
        return;
    }
    if (!TargetsAlive(root)) {
        MarkKilled(root);
        return;
    }
    // Jumps straight to the end, past any delay left. A root still waiting takes its start values
    // on the way, in Advance.
    AdvanceRoot(root, node.Duration);
}

void TweenRunner::Update() {
    // A callback that calls Update must not get further: the nested pass would compact the list
    // and free nodes the outer pass is still using.
    if (_updating) return;
    _updating = true;
    const Ticks now = _time.Time;
    // By index: callbacks may create tweens, which join the end of the list
    // and take their start values in this same update.
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        const std::uint32_t root = _roots[i];
        TweenNode& node = Node(root);
        if (!node.IsLive() || node.Parent != NoTween) continue;
        // Checked before the delay, so a tween whose target is destroyed while it waits dies
        // without ever starting.
        if (node.SeenAliveAt != SceneObject::DestroyedSoFar() && !TargetsAlive(root)) {
            MarkKilled(root);
            continue;
        }
        // Created at 100 with a delay of 50, a tween gets 20 when the clock reads 170; at 140 the
        // result is -10 and it goes on waiting.
        const Ticks elapsed = now - node.Created - node.Delay;
        if (elapsed < 0) continue;
        AdvanceRoot(root, elapsed);
    }
    // Compacts in place, keeping creation order. No callbacks are called here, so a slot freed in
    // this loop is not handed out again before its old entries have been passed.
    std::size_t kept = 0;
    for (const std::uint32_t root : _roots) {
        TweenNode& node = Node(root);
        // Slots that joined a sequence belong to it now; a free slot was a
        // sequence's child, freed with it just before.
        if (node.State == TweenState::Free || node.Parent != NoTween) continue;
        if (node.IsLive()) {
            _roots[kept++] = root;
        } else {
            Free(root);
        }
    }
    _roots.resize(kept);
    _updating = false;
}

void TweenRunner::AdvanceRoot(std::uint32_t root, Ticks elapsed) {
    TweenNode& node = Node(root);
    node.Advancing = true;
    bool alive = Advance(root, root, elapsed);
    // A completion asked for by one of the root's own callbacks.
    while (alive && node.CompleteRequested && node.IsLive()) {
        node.CompleteRequested = false;
        alive = Advance(root, root, node.Duration);
    }
    node.CompleteRequested = false;
    node.Advancing = false;
}

bool TweenRunner::Advance(std::uint32_t root, std::uint32_t slot, Ticks elapsed) {
    TweenNode& node = Node(slot);
    if (!node.IsLive()) return Node(root).IsLive();
    if (!TargetAlive(node)) {
        // Destroyed by a callback earlier in this pass.
        MarkKilled(root);
        return false;
    }
    // Started after earlier steps of the same pass were applied, so a step begins from the values
    // they left behind.
    if (node.State == TweenState::Waiting) {
        Start(node);
        node.State = TweenState::Running;
    }
    const Ticks clamped = std::min(elapsed, node.Duration);
    if (node.Kind == TweenKind::Sequence) {
        // Steps play in the order they were added, not by offset. With 1000 ticks reached, a step
        // at 400 lasting 300 is given 600, clamps it to 300 and finishes, so a long frame skips no
        // step.
        for (std::uint32_t child = node.FirstChild; child != NoTween; child = Node(child).NextSibling) {
            const TweenNode& step = Node(child);
            if (!step.IsLive() || clamped < step.Offset) continue;
            if (!Advance(root, child, clamped - step.Offset)) return false;
        }
    } else if (node.Kind != TweenKind::Callback) {
        Apply(node, clamped);
    }
    // Compares the unclamped time. A callback step has no duration, so it finishes, and thereby
    // fires, as soon as its offset is reached.
    if (elapsed < node.Duration) return true;
    return Finish(root, slot);
}

bool TweenRunner::Finish(std::uint32_t root, std::uint32_t slot) {
    TweenNode& node = Node(slot);
    node.State = TweenState::Finished;
    if (node.OnComplete) {
        // Moved out first: the callback may set another one on this handle.
        std::function<void()> callback = std::move(node.OnComplete);
        node.OnComplete = nullptr;
        Guarded(_log, "tween completion", callback);
    }
    // A root that has just finished is no longer live, yet that is no death, so it reports true.
    return slot == root || Node(root).IsLive();
}

// Skips slots that joined a sequence but are still listed; their sequence's own entry covers them.
bool TweenRunner::IsTweening(const SceneObject& object) const {
    for (const std::uint32_t root : _roots) {
        const TweenNode& node = Node(root);
        if (node.IsLive() && node.Parent == NoTween && Targets(root, object)) return true;
    }
    return false;
}

std::size_t TweenRunner::Kill(const SceneObject& object, bool complete) {
    std::size_t count = 0;
    // Completion callbacks may start tweens; those are left alone.
    const std::size_t existing = _roots.size();
    for (std::size_t i = 0; i < existing; ++i) {
        const std::uint32_t root = _roots[i];
        const TweenNode& node = Node(root);
        if (!node.IsLive() || node.Parent != NoTween || !Targets(root, object)) continue;
        // Counted even when the completion is put off because the root is being advanced right
        // now.
        ++count;
        if (complete) {
            CompleteRoot(root);
        } else {
            KillRoot(root);
        }
    }
    return count;
}

std::size_t TweenRunner::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_roots.begin(), _roots.end(), [this](std::uint32_t root) {
        const TweenNode& node = Node(root);
        return node.IsLive() && node.Parent == NoTween;
    }));
}

}  // namespace Engine
