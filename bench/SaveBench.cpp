#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Autoplayer.h"
#include "app/GameSession.h"
#include "app/LaunchOptions.h"
#include "content/LevelState.h"
#include "engine/core/AppInfo.h"
#include "engine/core/CaptureLog.h"
#include "engine/platform/AtomicFile.h"
#include "game/GameEntity.h"
#include "game/LevelEntity.h"
#include "framework/ReactiveEvent.h"
#include "content/ResourceTypeNames.h"
#include "save/GameSaveDataJson.h"

namespace {

// Five levels' worth of savers: the game state, 40 unlocked zones and 15
// farms, each filling its part of the record as the game's listeners do.
struct Savers {
    Tidewren::Tools::ReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>> Collect;
    std::vector<Engine::Subscription> Listeners;

    Savers() {
        Listeners.push_back(Collect.SubscribeWithSkip([](const std::shared_ptr<Tidewren::GameSaveData>& record) {
            record->Version = "0.3.2";
            record->LevelIndex = 4;
            record->LevelCount = 9;
            auto& amounts = record->ResourcesAmount.emplace();
            for (auto type : Tidewren::AllResourceTypes()) {
                if (type != Tidewren::ResourceType::None) amounts.emplace_back(type, 1234);
            }
        }));
        for (std::uint64_t zone = 0; zone < 40; ++zone) {
            Listeners.push_back(Collect.SubscribeWithSkip([zone](const std::shared_ptr<Tidewren::GameSaveData>& record) {
                if (!record->UnlockedZonesIDs) record->UnlockedZonesIDs.emplace();
                record->UnlockedZonesIDs->push_back(485504266 + zone);
            }));
        }
        for (std::uint64_t farm = 0; farm < 15; ++farm) {
            Listeners.push_back(Collect.SubscribeWithSkip([farm](const std::shared_ptr<Tidewren::GameSaveData>& record) {
                if (!record->FarmSaveDatas) record->FarmSaveDatas.emplace();
                (*record->FarmSaveDatas)[9000000000000000000ull + farm] = {true, 3};
            }));
        }
    }
};

// Collecting the record: the part of a save that is always the main
// thread's, in a window too.
void BM_SaveCollectOnTheMainThread(benchmark::State& state) {
    Savers savers;
    for (auto _ : state) {
        auto record = std::make_shared<Tidewren::GameSaveData>();
        savers.Collect.Invoke(record);
        benchmark::DoNotOptimize(record->FarmSaveDatas->size());
    }
}
BENCHMARK(BM_SaveCollectOnTheMainThread)->Unit(benchmark::kMicrosecond);

// Serialising and the atomic write with its two fsyncs, as the save store
// does it (text and temporary names kept from one write to the next): the
// worker's job. A window's frames run on while it writes, so this is no
// frame's cost there; a headless run waits for it at the end of the frame
// that asked for the save, so that its frames repeat exactly, and that
// frame's time includes it.
void BM_SaveWriteWithFsync(benchmark::State& state) {
    Savers savers;
    auto record = std::make_shared<Tidewren::GameSaveData>();
    savers.Collect.Invoke(record);
    const auto folder =
        std::filesystem::temp_directory_path() / ("heapfield-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::AtomicFileWriter writer(folder / "GameSaveData.sv");
    std::string text;
    for (auto _ : state) {
        Tidewren::WriteSaveText(*record, text);
        if (auto failure = writer.Write(text)) state.SkipWithError(failure->c_str());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveWriteWithFsync)->Unit(benchmark::kMicrosecond);

// The game's own state collected as its save collects it, on level range(0)
// of the chain after the autoplayer has played it from an empty purse for
// 40 s of game time or until it reached the ship, whichever came first
// (zones opened, farms built, animals in the trail): every owner of saved
// state in the running game fills its part.
void BM_SaveCollectGameState(benchmark::State& state) {
    const auto level = static_cast<std::int32_t>(state.range(0));
    const auto folder =
        std::filesystem::temp_directory_path() / ("heapfield-save-game-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const Engine::AppInfo app = Engine::BuildAppInfo();
    Tidewren::GameSaveData start;
    start.Version = app.Version;
    start.LevelIndex = level - 1;
    start.LevelCount = level - 1;
    const std::string startText = Tidewren::ToSaveJson(start).dump();
    if (auto failure = Engine::WriteFileAtomically(folder / "GameSaveData.sv", startText)) {
        throw std::runtime_error(*failure);
    }
    Heapfield::LaunchOptions options;
    options.Headless = true;
    options.Autoplay = true;
    options.DataDir = folder;
    options.ContentDir = HEAPFIELD_CONTENT_DIR;
    Engine::CaptureLog log;
    {
        Heapfield::GameSession session(options, app, log);
        session.StartGame(options.ContentDir, app.Version);
        Heapfield::Autoplayer autoplayer(session, log);
        session.Loop().Hooks().PollInput = [&session, &autoplayer] {
            session.Input().Clear();
            session.ProcessInput(glm::vec2(540.0f, 960.0f));
            autoplayer.Steer();
        };
        const Tidewren::GameEntity* game = nullptr;
        const Tidewren::LevelEntity* played = nullptr;
        for (int frame = 0; frame < 40 * 60 && !autoplayer.HasFailed(); ++frame) {
            session.Loop().RunFrames(1);
            game = session.Game();
            played = game != nullptr ? game->CurrentLevel() : nullptr;
            if (played != nullptr && played->LevelStateValue() != Tidewren::LevelState::LevelInProcess) break;
        }
        if (played == nullptr || !played->IsBuilt() || game->LevelIndex() != level - 1) {
            state.SkipWithError("the level was not built, or was left, within 40 s of play");
        } else {
            std::size_t zones = 0, farms = 0;
            for (auto _ : state) {
                const std::shared_ptr<Tidewren::GameSaveData> record = game->CollectSaveRecord();
                zones = record->UnlockedZonesIDs ? record->UnlockedZonesIDs->size() : 0;
                farms = record->FarmSaveDatas ? record->FarmSaveDatas->size() : 0;
                benchmark::DoNotOptimize(record.get());
            }
            std::string text;
            Tidewren::WriteSaveText(*game->CollectSaveRecord(), text);
            state.counters["unlocked zones"] = static_cast<double>(zones);
            state.counters["farms"] = static_cast<double>(farms);
            state.counters["save bytes"] = static_cast<double>(text.size());
        }
        session.Loop().Quit();
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveCollectGameState)->DenseRange(1, 5)->ArgName("level")->Unit(benchmark::kMicrosecond);

}  // namespace
