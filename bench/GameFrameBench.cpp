#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/Autoplayer.h"
#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "content/ContentLoading.h"
#include "engine/core/AppInfo.h"
#include "engine/core/CaptureLog.h"
#include "engine/platform/AtomicFile.h"
#include "game/GameEntity.h"
#include "game/LevelEntity.h"
#include "save/GameSaveDataJson.h"

namespace {

namespace fs = std::filesystem;

const fs::path ShippedContent = HEAPFIELD_CONTENT_DIR;

// An empty folder of this process's own: other runs of the benchmarks may
// share the machine.
fs::path FreshFolder(const std::string& name) {
    const fs::path folder =
        fs::temp_directory_path() / ("heapfield-bench-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// The generated content folders, removed when the benchmarks end.
struct MadeContent {
    std::map<int, fs::path> Folders;
    ~MadeContent() {
        std::error_code error;
        for (const auto& [times, folder] : Folders) fs::remove_all(folder, error);
    }
};

// The shipped content with `times` as many heaps and plants in every zone:
// each copy stands on a ring of 1.5 m round its original (kept inside the
// zone), with an InstanceID of its own.
fs::path ContentWithMoreObjects(int times) {
    static MadeContent made;
    if (const auto found = made.Folders.find(times); found != made.Folders.end()) return found->second;
    const fs::path folder = FreshFolder("content-x" + std::to_string(times));
    fs::copy(ShippedContent, folder, fs::copy_options::recursive);
    for (const Tidewren::LevelConfigData& level : Tidewren::LoadContentFolder(folder).LevelDataChain) {
        const fs::path file = folder / level.Reference;
        auto json = nlohmann::ordered_json::parse(*Engine::ReadWholeFile(file));
        for (auto& zone : json["zones"]) {
            for (const char* list : {"HeapDatas", "PlantsDatas"}) {
                if (!zone.contains(list)) continue;
                const nlohmann::ordered_json originals = zone[list];
                for (int copy = 1; copy < times; ++copy) {
                    const float angle = 6.2831853f * static_cast<float>(copy) / static_cast<float>(times - 1);
                    for (nlohmann::ordered_json record : originals) {
                        auto& at = record["LocalPosition"];
                        at[0] = std::clamp(at[0].get<float>() + 1.5f * std::cos(angle), -6.5f, 6.5f);
                        at[2] = std::clamp(at[2].get<float>() + 1.5f * std::sin(angle), -6.5f, 6.5f);
                        const auto id = record["InstanceID"].get<std::uint64_t>();
                        record["InstanceID"] = id + static_cast<std::uint64_t>(copy) * 1000000000000ull;
                        zone[list].push_back(std::move(record));
                    }
                }
            }
        }
        std::ofstream(file, std::ios::binary) << json.dump(2);
    }
    made.Folders.emplace(times, folder);
    return folder;
}

// A headless game session started on level `level` (from 1) of `content`,
// played by the autoplayer as --autoplay plays it, from an empty purse.
struct PlayedLevel {
    PlayedLevel(const fs::path& content, int level, const std::string& name)
        : Options(MakeOptions(content, FreshFolder(name))),
          App(Engine::BuildAppInfo()),
          Session(Options, App, Log),
          Player(Session, Log) {
        Tidewren::GameSaveData save;
        save.Version = App.Version;
        save.LevelIndex = level - 1;
        save.LevelCount = level - 1;
        if (auto failure = Engine::WriteFileAtomically(*Options.DataDir / "GameSaveData.sv",
                                                       Tidewren::ToSaveJson(save).dump())) {
            throw std::runtime_error(*failure);
        }
        Session.StartGame(Options.ContentDir, App.Version);
        Session.Loop().Hooks().PollInput = [this] {
            Session.Input().Clear();
            Session.ProcessInput(glm::vec2(540.0f, 960.0f));
            Player.Steer();
        };
    }
    ~PlayedLevel() {
        Session.Loop().Quit();
        std::error_code error;
        fs::remove_all(*Options.DataDir, error);
    }

    static Heapfield::LaunchOptions MakeOptions(const fs::path& content, const fs::path& data) {
        Heapfield::LaunchOptions options;
        options.Headless = true;
        options.Autoplay = true;
        options.DataDir = data;
        options.ContentDir = content;
        return options;
    }

    const Tidewren::LevelEntity* InPlay() const {
        const Tidewren::GameEntity* game = Session.Game();
        const Tidewren::LevelEntity* level = game ? game->CurrentLevel() : nullptr;
        return level && level->IsBuilt() ? level : nullptr;
    }

    Heapfield::LaunchOptions Options;
    Engine::AppInfo App;
    Engine::CaptureLog Log;
    Heapfield::GameSession Session;
    Heapfield::Autoplayer Player;
};

double Percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

// One frame of the whole game's logic (headless: no rendering) on level
// range(0) of the chain, with range(1) times the shipped heaps and plants,
// while the autoplayer plays it: once the level is built, each iteration
// is one frame at 60 fps. Besides the mean, the median and the 99th
// percentile of the frames, timed one by one.
void BM_GameFrame(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int times = static_cast<int>(state.range(1));
    const fs::path content = times == 1 ? ShippedContent : ContentWithMoreObjects(times);
    PlayedLevel played(content, level, "frame");
    for (int frame = 0; frame < 600 && played.InPlay() == nullptr; ++frame) {
        played.Session.Loop().RunFrames(1);
    }
    const Tidewren::LevelEntity* built = played.InPlay();
    if (built == nullptr || played.Session.Game()->LevelIndex() != level - 1) {
        state.SkipWithError("the level was not built");
        return;
    }
    std::size_t objects = 0;
    for (const Tidewren::ZoneEntity* zone : built->Zones()) {
        objects += zone->Heaps().size() + zone->Plants().size();
    }
    std::vector<double> frames;
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        played.Session.Loop().RunFrames(1);
        const auto took = std::chrono::steady_clock::now() - start;
        frames.push_back(std::chrono::duration<double, std::micro>(took).count());
    }
    state.counters["median_us"] = Percentile(frames, 0.5);
    state.counters["p99_us"] = Percentile(frames, 0.99);
    state.counters["heaps+plants"] = static_cast<double>(objects);
    // Whether the level was still being played at the last frame timed.
    state.counters["in_play"] = played.InPlay() == built ? 1 : 0;
}
BENCHMARK(BM_GameFrame)
    ->ArgsProduct({{1, 2, 3, 4, 5}, {1, 10}})
    ->ArgNames({"level", "objects_x"})
    ->Iterations(900)
    ->Unit(benchmark::kMicrosecond);

// The headless chain as `heapfield --headless --autoplay --seconds 3600
// --levels 6 --summary` plays it, from a fresh data folder (so with the
// full content check): simulated seconds per wall-clock second, and per
// second of processor time (which leaves out the waits for the saves'
// disk syncs that a headless run makes at their fixed frames).
void BM_HeadlessChain(benchmark::State& state) {
    double simulated = 0.0, wall = 0.0, processor = 0.0;
    for (auto _ : state) {
        Heapfield::LaunchOptions options = PlayedLevel::MakeOptions(ShippedContent, FreshFolder("chain"));
        options.Seconds = 3600.0;
        options.Levels = 6;
        options.Summary = true;
        Engine::CaptureLog log;
        std::ostringstream summary;
        const auto start = std::chrono::steady_clock::now();
        const std::clock_t startProcessor = std::clock();
        const Heapfield::RunResult result =
            Heapfield::RunHeadless(options, Engine::BuildAppInfo(), log, summary, [] { return false; });
        processor += static_cast<double>(std::clock() - startProcessor) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (result.ExitCode != 0) {
            state.SkipWithError("the chain did not complete");
            return;
        }
        simulated += nlohmann::json::parse(summary.str())["simSeconds"].get<double>();
        fs::remove_all(*options.DataDir);
    }
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["sim_s_per_cpu_s"] = simulated / processor;
    state.counters["sim_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessChain)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
