// Kills a process that saves game records without pause, at random moments,
// and checks after each kill that the save file still loads as one whole
// record.
//
//   heapfield_save_crash check FOLDER RUNS [SEED]  the test: RUNS kills
//   heapfield_save_crash write FOLDER              the victim: saves until killed
//   heapfield_save_crash check-in-place FOLDER RUNS the control: the victim writes
//                                                  the file in place, as a naive store
//                                                  would, and the check must catch it
//
// Every record written is consistent in itself (every amount and the level
// count equal its level index), so a record torn between two writes, or cut
// short, is caught even when it still parses. A victim starts as the game
// does, by loading the save, which removes the temporaries of the victims
// killed before it: after a kill at most that victim's one may be left.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "framework/EngineServices.h"
#include "engine/async/Worker.h"
#include "engine/core/ILog.h"
#include "engine/loop/MainLoop.h"
#include "engine/platform/AtomicFile.h"
#include "content/ResourceTypeNames.h"
#include "save/BaseSavePM.h"
#include "save/GameSaveDataJson.h"

namespace {

class QuietLog final : public Engine::ILog {
public:
    void Write(Engine::LogLevel level, std::string_view message) override {
        if (level == Engine::LogLevel::Error) std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    }
};

class GameStore final : public Tidewren::BaseSavePM<Tidewren::GameSaveData> {
public:
    using BaseSavePM::BaseSavePM;
    std::string SaveKey() const override { return "GameSaveData"; }
};

Tidewren::GameSaveData RecordNumber(std::int32_t n) {
    Tidewren::GameSaveData record;
    record.Version = "0.3.2";
    record.LevelIndex = n;
    record.LevelCount = n;
    auto& amounts = record.ResourcesAmount.emplace();
    for (auto type : Tidewren::AllResourceTypes()) {
        if (type != Tidewren::ResourceType::None) amounts.emplace_back(type, n);
    }
    record.UnlockedZonesIDs = std::vector<std::uint64_t>(static_cast<std::size_t>(n % 50), 485504266);
    return record;
}

// A victim tells the check it is in its saving loop, so that every kill
// lands while it saves, however slowly the process started.
void SayReady(const std::filesystem::path& folder) { std::fclose(std::fopen((folder / "writer-ready").c_str(), "w")); }

// The control victim: truncates and rewrites the file in place.
int WriteInPlace(const std::filesystem::path& folder) {
    for (std::int32_t n = 1;; ++n) {
        if (n == 2) SayReady(folder);
        std::FILE* file = std::fopen((folder / "GameSaveData.sv").c_str(), "w");
        if (file == nullptr) return 1;
        const std::string text = Tidewren::ToSaveJson(RecordNumber(n)).dump() + "\n";
        for (char c : text) std::fputc(c, file), std::fflush(file);
        std::fclose(file);
    }
}

int Write(const std::filesystem::path& folder) {
    QuietLog log;
    Engine::MainLoop loop(log);
    Engine::Worker worker(loop.GetScheduler());
    loop.Hooks().WaitForBackgroundWork = [&worker] { worker.WaitIdle(); };
    const Tidewren::Tools::EngineServices services{.Log = &log};
    GameStore store(GameStore::Ctx{.Worker = &worker, .DataFolder = folder, .Services = &services});
    // Continue from what is on disk, so numbers keep growing across kills.
    auto load = store.LoadDataAsync();
    loop.RunFrames(1);
    if (!load.IsDone()) return 1;
    const std::shared_ptr<Tidewren::GameSaveData> last = load.Result();
    std::int32_t n = last ? last->LevelIndex : 0;
    for (bool first = true;; first = false) {
        auto save = store.SaveDataAsync(std::make_shared<Tidewren::GameSaveData>(RecordNumber(++n)));
        loop.RunFrames(1);
        if (!save.IsDone() || !save.Result()) return 1;
        if (first) SayReady(folder);
    }
}

// Empty when the file holds one whole, consistent record (or no file exists).
std::string Check(const std::filesystem::path& file) {
    QuietLog log;
    std::optional<std::string> bytes;
    try {
        bytes = Engine::ReadWholeFile(file);
    } catch (const std::exception& error) {
        return error.what();
    }
    if (!bytes) return {};
    try {
        Tidewren::GameSaveData record;
        Tidewren::FromSaveJson(nlohmann::ordered_json::parse(*bytes), record, log);
        if (!(record == RecordNumber(record.LevelIndex))) return "an inconsistent record";
    } catch (const std::exception& error) {
        return std::string("a damaged record: ") + error.what();
    }
    return {};
}

// The temporaries beside the save file.
int Temporaries(const std::filesystem::path& folder) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.path().filename().string().rfind("GameSaveData.sv.tmp-", 0) == 0 ? 1 : 0;
    }
    return count;
}

int CheckRuns(const char* self, const char* victim, const std::filesystem::path& folder, int runs, unsigned seed) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::mt19937 random(seed);
    int loaded = 0;
    int leftTemporary = 0;
    const std::filesystem::path ready = folder / "writer-ready";
    for (int run = 0; run < runs; ++run) {
        std::filesystem::remove(ready);
        const pid_t child = fork();
        if (child < 0) return 2;
        if (child == 0) {
            execl(self, self, victim, folder.c_str(), static_cast<char*>(nullptr));
            _exit(3);
        }
        for (int waited = 0; !std::filesystem::exists(ready) && waited < 10000; ++waited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) {
            std::fprintf(stderr, "run %d: the writer stopped by itself (status %d)\n", run, status);
            return 1;
        }
        if (const std::string fault = Check(folder / "GameSaveData.sv"); !fault.empty()) {
            std::fprintf(stderr, "run %d: the save file holds %s\n", run, fault.c_str());
            return 1;
        }
        loaded += std::filesystem::exists(folder / "GameSaveData.sv") ? 1 : 0;
        const int temporaries = Temporaries(folder);
        if (temporaries > 1) {
            std::fprintf(stderr, "run %d: %d temporaries are left; the start of each run removes those before it\n",
                         run, temporaries);
            return 1;
        }
        leftTemporary += temporaries;
    }
    std::printf("%d kills, %d starts loaded a whole record, none a damaged one; %d kills left a temporary, "
                "each removed by the next start\n",
                runs, loaded, leftTemporary);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "write") return Write(argv[2]);
    if (mode == "write-in-place") return WriteInPlace(argv[2]);
    if ((mode == "check" || mode == "check-in-place") && argc > 3) {
        const char* victim = mode == "check" ? "write" : "write-in-place";
        return CheckRuns(argv[0], victim, argv[2], std::atoi(argv[3]), argc > 4 ? static_cast<unsigned>(std::atoi(argv[4])) : 1u);
    }
    std::fprintf(stderr, "usage: %s check FOLDER RUNS [SEED] | write FOLDER\n", argv[0]);
    return 2;
}
