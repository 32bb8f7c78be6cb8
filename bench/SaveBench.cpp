#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/platform/AtomicFile.h"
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
    const auto folder = std::filesystem::temp_directory_path() / "heapfield-save-bench";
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

}  // namespace
