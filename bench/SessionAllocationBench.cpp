#include <benchmark/benchmark.h>

#include "AllocationProbe.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/Autoplayer.h"
#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "content/LevelState.h"
#include "engine/core/AppInfo.h"
#include "engine/scene/SceneObject.h"
#include "game/GameEntity.h"
#include "game/LevelEntity.h"
#include "save/GameSavePM.h"

namespace {

constexpr const char* AppVersion = "0.3.2";

// A log that keeps nothing, so that its own lines cost no allocation: it
// counts the saves that reached the disk and the warnings and errors, for
// the run to be checked. Written from the worker too.
class CountingLog final : public Engine::ILog {
public:
    void Write(Engine::LogLevel level, std::string_view message) override {
        if (message == "Game data has been saved") ++Saves;
        if (level == Engine::LogLevel::Warning || level == Engine::LogLevel::Error) ++Problems;
    }
    std::atomic<int> Saves{0};
    std::atomic<int> Problems{0};
};

// A headless session of the shipped game in a data folder of its own, as
// `heapfield --headless` makes it, with no save to start from.
struct HeadlessSession {
    explicit HeadlessSession(const char* name)
        : Folder(std::filesystem::temp_directory_path() /
                 (name + std::string("-") + std::to_string(::getpid()))),
          Options(MakeOptions(Folder)) {
        std::filesystem::remove_all(Folder);
        Session = std::make_unique<Heapfield::GameSession>(Options, Engine::AppInfo{AppVersion}, Log);
        Session->StartGame(Options.ContentDir, AppVersion);
    }
    ~HeadlessSession() {
        Session->Loop().Quit();
        Session.reset();
        std::filesystem::remove_all(Folder);
    }

    static Heapfield::LaunchOptions MakeOptions(const std::filesystem::path& folder) {
        Heapfield::LaunchOptions options;
        options.Headless = true;
        options.DataDir = folder;
        options.ContentDir = HEAPFIELD_CONTENT_DIR;
        return options;
    }

    CountingLog Log;
    std::filesystem::path Folder;
    Heapfield::LaunchOptions Options;
    std::unique_ptr<Heapfield::GameSession> Session;
};

// The allocations of a run of frames, each frame's counted on its own.
struct FrameAllocations {
    std::size_t Frames = 0;
    std::size_t Allocating = 0;
    std::size_t Total = 0;
    std::size_t Worst = 0;
    std::int64_t WorstFrame = 0;

    void Add(std::size_t made, std::int64_t frame) {
        ++Frames;
        Total += made;
        if (made > 0) ++Allocating;
        if (made > Worst) {
            Worst = made;
            WorstFrame = frame;
        }
    }
    // `<prefix>allocs/frame` (the mean), `<prefix>frames`, `<prefix>allocating frames`,
    // `<prefix>worst frame allocs` and the frame it was.
    void Report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "allocs/frame"] =
            Frames > 0 ? static_cast<double>(Total) / static_cast<double>(Frames) : 0.0;
        state.counters[prefix + "frames"] = static_cast<double>(Frames);
        state.counters[prefix + "allocating frames"] = static_cast<double>(Allocating);
        state.counters[prefix + "worst frame allocs"] = static_cast<double>(Worst);
        state.counters[prefix + "worst frame"] = static_cast<double>(WorstFrame);
    }
};

// The player walks level 1 of a fresh game in circles on the open ground
// by the start, with the stick held and turning, from frame 1 to LastFrame;
// frames FirstCounted to LastFrame are counted, every thread's allocations
// included, and the autosave (every 5 s) falls into them four times. The
// walk must stay a walk: nothing is gathered and the purse stays as it
// began, or the benchmark fails.
void BM_WalkWithAutosaves(benchmark::State& state) {
    constexpr std::int64_t FirstCounted = 300;
    constexpr std::int64_t LastFrame = 1500;
    // Radians per frame: at 6.5 m/s, circles of about 1.5 m radius.
    constexpr float TurnPerFrame = 0.07f;
    FrameAllocations counted;
    int saves = 0;
    float farthest = 0.0f;
    for (auto _ : state) {
        HeadlessSession run("heapfield-walk-bench");
        Heapfield::GameSession& session = *run.Session;
        Engine::MainLoop& loop = session.Loop();
        float angle = 0.0f;
        loop.Hooks().PollInput = [&session, &angle] {
            session.Input().Clear();
            session.ProcessInput(glm::vec2(540.0f, 960.0f));
            angle += TurnPerFrame;
            session.Routes().SetStickOverride(glm::vec2(std::cos(angle), std::sin(angle)));
        };
        loop.RunFrames(FirstCounted - 1);
        const Tidewren::GameEntity* game = session.Game();
        const Tidewren::LevelEntity* level = game != nullptr ? game->CurrentLevel() : nullptr;
        if (level == nullptr || !level->IsBuilt()) {
            state.SkipWithError("level 1 was not built before the counted frames");
            return;
        }
        const Engine::SceneObject* player = level->PlayerTransform().Value().Get();
        const glm::vec3 start = player->Position();
        const auto purseBefore = game->ResourcesAmount().Items();
        const int savesBefore = run.Log.Saves;
        Bench::StartCountingAllocations(state);
        for (std::int64_t frame = FirstCounted; frame <= LastFrame; ++frame) {
            const std::size_t before = Bench::CountedAllocations();
            loop.RunFrames(1);
            counted.Add(Bench::CountedAllocations() - before, frame);
            const glm::vec3 at = player->Position();
            farthest = std::max(farthest, std::hypot(at.x - start.x, at.z - start.z));
        }
        Bench::StopCountingAllocations();
        saves += run.Log.Saves - savesBefore;
        if (game->ResourcesAmount().Items() != purseBefore) {
            state.SkipWithError("the walk gathered something: it is no longer a walk");
            return;
        }
        if (run.Log.Saves == savesBefore) {
            state.SkipWithError("no autosave fell into the counted frames");
            return;
        }
        if (run.Log.Problems > 0) {
            state.SkipWithError("the run logged a warning or an error");
            return;
        }
    }
    counted.Report(state, "");
    state.counters["saves"] = benchmark::Counter(static_cast<double>(saves), benchmark::Counter::kAvgIterations);
    state.counters["farthest m"] = farthest;
}
BENCHMARK(BM_WalkWithAutosaves)->Iterations(1)->Unit(benchmark::kMillisecond);

// The autoplayer plays a fresh game through `levels` levels (1: level 1; 5:
// the chain), every thread's allocations counted frame by frame. Frames of
// steady play (the level built before the frame and still in process after
// it) are reported apart from the rest (loading, building, the level-complete
// screen), and the autoplayer's own steering, which is not the game, apart
// from both; `allocs/frame` is everything over every frame.
void BM_AutoplayAllocations(benchmark::State& state) {
    const auto levels = static_cast<std::int32_t>(state.range(0));
    constexpr std::int64_t MaxFrames = 60 * 60 * 20;
    FrameAllocations steady, other;
    std::size_t steering = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        HeadlessSession run("heapfield-autoplay-bench");
        Heapfield::GameSession& session = *run.Session;
        Engine::MainLoop& loop = session.Loop();
        Heapfield::Autoplayer autoplayer(session, run.Log);
        std::size_t steered = 0;
        loop.Hooks().PollInput = [&session, &autoplayer, &steered] {
            session.Input().Clear();
            session.ProcessInput(glm::vec2(540.0f, 960.0f));
            const std::size_t before = Bench::CountedAllocations();
            autoplayer.Steer();
            steered += Bench::CountedAllocations() - before;
        };
        Bench::StartCountingAllocations(state);
        for (std::int64_t frame = 1; frame <= MaxFrames; ++frame) {
            const Tidewren::GameEntity* game = session.Game();
            if (autoplayer.HasFailed() || (game != nullptr && game->LevelIndex() >= levels)) break;
            const Tidewren::LevelEntity* level = game != nullptr ? game->CurrentLevel() : nullptr;
            const bool builtBefore = level != nullptr && level->IsBuilt();
            const std::size_t before = Bench::CountedAllocations();
            steered = 0;
            loop.RunFrames(1);
            const std::size_t made = Bench::CountedAllocations() - before - steered;
            steering += steered;
            const bool inPlay = builtBefore && game->CurrentLevel() == level &&
                                level->LevelStateValue() == Tidewren::LevelState::LevelInProcess;
            (inPlay ? steady : other).Add(made, frame);
            ++frames;
        }
        Bench::StopCountingAllocations();
        if (autoplayer.HasFailed()) {
            state.SkipWithError(("the autoplayer failed: " + *autoplayer.Failure()).c_str());
            return;
        }
        if (session.Game() == nullptr || session.Game()->LevelIndex() < levels) {
            state.SkipWithError("the levels were not played through");
            return;
        }
    }
    steady.Report(state, "play ");
    other.Report(state, "loading ");
    state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(steady.Total + other.Total + steering) /
                                                      static_cast<double>(frames)
                                                : 0.0;
    state.counters["autoplayer allocs/frame"] =
        frames > 0 ? static_cast<double>(steering) / static_cast<double>(frames) : 0.0;
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AutoplayAllocations)->Arg(1)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
