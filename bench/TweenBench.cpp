#include <benchmark/benchmark.h>

#include "AllocationProbe.h"

#include <cstddef>
#include <vector>

#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/random/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/tween/TweenRunner.h"


namespace {

class Label final : public Engine::Component, public Engine::IAlphaTarget {
public:
    float Alpha() const override { return _alpha; }
    void SetAlpha(float alpha) override { _alpha = alpha; }

private:
    float _alpha = 1.0f;
};

// A loop whose tween phase runs `count` tweens that last far longer than any
// benchmark, on `count` / 5 objects.
struct TweenWorld {
    Engine::CaptureLog Log;
    Engine::MainLoop Loop{Log};
    Engine::Random Random{1};
    Engine::Scene Scene{Loop.GetScheduler()};
    Engine::TweenRunner Tweens{Loop.GetScheduler(), Random};

    TweenWorld(std::size_t count, bool mixed) {
        Loop.Hooks().UpdateTweens = [this] { Tweens.Update(); };
        constexpr double Long = 1e5;
        for (std::size_t i = 0; i < count; i += 5) {
            Engine::SceneObject& object = Scene.CreateObject("Piece");
            if (!mixed) {
                for (int k = 0; k < 5; ++k) Tweens.LocalMove(object, {1.0f, 2.0f, 3.0f}, Long);
                continue;
            }
            Label& label = object.AddComponent<Label>();
            Tweens.LocalJump(object, {2.0f, 0.0f, 1.0f}, 2.0f, 1, Long);
            Tweens.ShakePosition(object, Long, 0.1f);
            Tweens.LookAt(object, {5.0f, 0.0f, 5.0f}, Long);
            Tweens.Fade(label, 0.0f, Long);
            Engine::SequenceHandle sequence = Tweens.Sequence();
            sequence.Append(Tweens.Scale(object, glm::vec3(2.0f), Long)).Join(Tweens.ScaleY(object, 0.5f, Long));
        }
        Loop.RunFrames(1);
    }
};

void RunSteadyFrames(benchmark::State& state, bool mixed) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenWorld world(count, mixed);
    Bench::StartCountingAllocations(state);
    for (auto _ : state) world.Loop.RunFrames(1);
    Bench::ReportAllocations(state, "allocs/frame");
    if (world.Tweens.ActiveCount() != count) state.SkipWithError("tweens ended early");
    state.counters["tweens"] = static_cast<double>(count);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// One frame of 1 000 running local moves.
void BM_TweenFrameMoves(benchmark::State& state) { RunSteadyFrames(state, false); }
BENCHMARK(BM_TweenFrameMoves)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame of 1 000 running tweens of every kind: jumps, shakes, look-ats,
// fades and sequences of scales (a sequence counts as one).
void BM_TweenFrameMixed(benchmark::State& state) { RunSteadyFrames(state, true); }
BENCHMARK(BM_TweenFrameMixed)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame of 1 000 running local moves on 200 objects, 5 each, when
// targets die: before each frame two objects are destroyed (their tweens
// die in the frame) and two new ones take their place with 5 moves each.
// Every frame therefore has a destroyed target somewhere, which makes the
// runner look at every target again; the steady benchmarks above are the
// frames in which none died.
void BM_TweenFrameTargetsDestroyed(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    TweenWorld world(0, false);
    constexpr double Long = 1e5;
    std::vector<Engine::SceneObject*> pieces;
    auto addPiece = [&] {
        Engine::SceneObject& object = world.Scene.CreateObject("Piece");
        for (int k = 0; k < 5; ++k) world.Tweens.LocalMove(object, {1.0f, 2.0f, 3.0f}, Long);
        pieces.push_back(&object);
    };
    for (std::size_t i = 0; i < count; i += 5) addPiece();
    world.Loop.RunFrames(1);
    for (auto _ : state) {
        // The oldest go first.
        pieces[0]->Destroy();
        pieces[1]->Destroy();
        world.Loop.RunFrames(1);
        state.PauseTiming();
        pieces.erase(pieces.begin(), pieces.begin() + 2);
        addPiece();
        addPiece();
        state.ResumeTiming();
    }
    if (world.Tweens.ActiveCount() != count) state.SkipWithError("the tweens of live targets ended");
    state.counters["tweens"] = static_cast<double>(count);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenFrameTargetsDestroyed)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Starting 1 000 tweens of 0.1 s and running them to their end: the cost of
// creation, completion callbacks and slot reuse.
void BM_TweenStartAndFinish(benchmark::State& state) {
    TweenWorld world(0, false);
    Engine::SceneObject& object = world.Scene.CreateObject("Piece");
    std::size_t completed = 0;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < state.range(0); ++i) {
            world.Tweens.LocalMove(object, {1.0f, 0.0f, 0.0f}, 0.1).OnComplete([&completed] { ++completed; });
        }
        world.Loop.RunFrames(7);
    }
    if (completed != static_cast<std::size_t>(state.iterations() * state.range(0))) {
        state.SkipWithError("not every tween completed");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_TweenStartAndFinish)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
