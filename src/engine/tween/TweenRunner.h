#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ILog.h"
#include "engine/time/FrameTime.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/tween/TweenHandle.h"

namespace Engine {

class Random;
class SceneObject;
class Scheduler;
struct TweenNode;
enum class TweenKind : std::uint8_t;

// How a position shake moves; see TweenRunner::ShakePosition.
struct ShakeOptions {
    // Changes of direction per second; a shake makes at least one trip out
    // and back.
    float Vibrato = 10.0f;
    // Degrees by which each new direction may stray from straight back.
    float Randomness = 90.0f;
    // Positions are rounded to whole units.
    bool Snapping = false;
    // The reach shrinks to nothing over the shake instead of staying full.
    bool FadeOut = true;
};

// Runs every tween of the game: once per frame, in the tween phase of the main
// loop (hook Update() into MainLoop::Hooks().UpdateTweens).
//
// Time: a tween's clock is the loop's game time. Created at game time T, a
// tween of D seconds (after its delay) reaches its end in the first update at
// game time T + D or later, so one created during a frame shows its start
// value in that frame's update; elapsed time is an integer difference of
// ticks, never a sum. Start values are taken when a tween starts (its first
// update, or when its sequence reaches it), so a tween starts from wherever
// its property stands then.
//
// Order: tweens are updated in the order they were created (a sequence where
// the sequence was created, its children in the order they were added), so
// when two drive the same property the one created later is applied last and
// wins.
//
// Lifetime: a tween dies, silently, when its target object (or an object it
// is linked to) is destroyed; a sequence dies when any of its tweens' targets
// is. Tweens run on inactive objects too. The runner looks at the targets
// again only after some object has been destroyed (see
// SceneObject::DestroyedSoFar), so steady frames cost no look at all.
//
// Memory: a tween costs a slot, reused after it ends; slots and the runner's
// lists only grow when more tweens run at once than ever before, so steady
// running allocates nothing. A completion callback may allocate (std::function)
// when it is set.
//
// Main thread only. Unset eases use DefaultEase.
class TweenRunner {
public:
    // `random` drives shakes and must outlive the runner.
    TweenRunner(Scheduler& scheduler, Random& random);
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;
    ~TweenRunner();

    // Advances every tween to the current game time. Once per frame.
    void Update();

    // To a world position / a position in the parent's space.
    TweenHandle Move(SceneObject& object, const glm::vec3& position, double seconds);
    TweenHandle LocalMove(SceneObject& object, const glm::vec3& localPosition, double seconds);
    // To a local position along `jumps` arcs of `height` above the straight
    // path (at least one). The ease shapes the travel along the path; the
    // arcs follow time, so a single jump is at its height at half time; it
    // lands exactly on the end.
    TweenHandle LocalJump(SceneObject& object, const glm::vec3& localPosition, float height, int jumps,
                          double seconds);
    // Local scale, all axes or one.
    TweenHandle Scale(SceneObject& object, const glm::vec3& localScale, double seconds);
    TweenHandle ScaleX(SceneObject& object, float x, double seconds);
    TweenHandle ScaleY(SceneObject& object, float y, double seconds);
    TweenHandle ScaleZ(SceneObject& object, float z, double seconds);
    // Turns so that forward (+z) points at a world point (as seen from where
    // the object stands when the tween starts), up as close to `up` as it can.
    TweenHandle LookAt(SceneObject& object, const glm::vec3& worldPoint, double seconds,
                       const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));
    // Shakes the local position around where it stands at the start, by up to
    // `strength` on each axis, and ends exactly there. Each shake draws its
    // own generator from the runner's random at creation, so runs with one
    // seed shake alike.
    TweenHandle ShakePosition(SceneObject& object, double seconds, const glm::vec3& strength,
                              const ShakeOptions& options = {});
    TweenHandle ShakePosition(SceneObject& object, double seconds, float strength,
                              const ShakeOptions& options = {});
    // The alpha of `target`, which lives on `owner` (the tween dies with it).
    TweenHandle Fade(SceneObject& owner, IAlphaTarget& target, float alpha, double seconds);
    // A text or image component.
    template <class T>
    TweenHandle Fade(T& component, float alpha, double seconds) {
        return Fade(component.Object(), static_cast<IAlphaTarget&>(component), alpha, seconds);
    }
    // An empty timeline to fill; see SequenceHandle.
    SequenceHandle Sequence();

    // Whether a live tween (or a tween of a live sequence) targets `object`.
    bool IsTweening(const SceneObject& object) const;
    // Kills, or completes, every live tween and sequence that targets
    // `object`; returns how many.
    std::size_t Kill(const SceneObject& object, bool complete = false);
    // Live tweens and sequences, those inside sequences not counted.
    std::size_t ActiveCount() const;

private:
    friend class TweenHandle;
    friend class SequenceHandle;

    TweenNode& Node(std::uint32_t slot) const { return *_nodes[slot]; }
    std::uint32_t Allocate(TweenKind kind);
    TweenHandle MakeHandle(std::uint32_t slot) const;
    std::uint32_t Create(TweenKind kind, SceneObject& target, double seconds);
    std::uint32_t Root(std::uint32_t slot) const;
    bool TargetsAlive(std::uint32_t slot);
    bool TargetAlive(TweenNode& node) const;
    // The targets of `slot` and of the sequences around it need a new look.
    void ForgetSeenAlive(std::uint32_t slot);
    bool Targets(std::uint32_t slot, const SceneObject& object) const;
    void MarkKilled(std::uint32_t slot);
    void Free(std::uint32_t slot);

    void KillRoot(std::uint32_t root);
    void CompleteRoot(std::uint32_t root);
    void AdvanceRoot(std::uint32_t root, Ticks elapsed);
    // Advances `slot` to `elapsed` within its own timeline; false when the
    // root died meanwhile (a callback killed it).
    bool Advance(std::uint32_t root, std::uint32_t slot, Ticks elapsed);
    void Start(TweenNode& node);
    void Apply(TweenNode& node, Ticks elapsed);
    bool Finish(std::uint32_t root, std::uint32_t slot);

    void AddToSequence(std::uint32_t sequence, const TweenHandle& tween, Ticks at, bool placeAtEnd);
    void AddCallback(std::uint32_t sequence, std::function<void()> callback, Ticks at);
    std::uint32_t CheckedSequence(const TweenHandle& sequence) const;

    ILog& _log;
    const FrameTime& _time;
    Random& _random;
    std::shared_ptr<char> _life;
    std::vector<std::unique_ptr<TweenNode>> _nodes;
    std::vector<std::uint32_t> _free;
    // Slots of the top-level tweens and sequences in creation order; a slot
    // that joined a sequence or ended stays until the end of the update.
    std::vector<std::uint32_t> _roots;
    bool _updating = false;
};

}  // namespace Engine
