// Kills whole autoplay runs of the game at random moments and restarts the
// game on the same data folder after each kill.
//
//   heapfield_kill_trials HEAPFIELD FOLDER TRIALS [SEED [CONTROL]]
//
// A trial: the game plays itself headless at full speed (--autoplay, with a
// --progress-file), and is killed with SIGKILL a random time after its first
// frame. Then, on the folder it left:
//   - the save file holds one whole record (or none, if the run never saved
//     and none was there before), and the settings file parses;
//   - that record is one the killed run wrote or started from, and not older
//     than the newest save the run heard reach the disk; the game time from
//     that record's frame to the last frame the run finished is the loss,
//     and it is at most the autosave period and one frame;
//   - at most one temporary per file is left, the killed run's own;
//   - a restart (a short run that does not play) loads the record: no damaged
//     file is kept aside, no load error is logged, its summary shows the
//     record's level, resources and level count (one more: it began the level
//     again), and no temporary is left once it has quit.
// The next trial plays on from the folder that restart left, every other one
// without its settings file, as a fresh install: the settings are written
// only the first few times each guidance step is done, and so a run killed
// while it writes them needs a fresh settings file now and then.
//
// Which moment a kill lands at depends on the machine; what is checked holds
// whatever the moment. Exit 0 when every trial passed, 1 at the first fault.
//
// A CONTROL spoils the folder after each kill as a faulty store would, and
// the run must then find that fault (exit 0 when it does, 1 when not):
//   torn      the save file is cut in half, as by a write in place
//   stale     the file is put back to what the run started from, as if its
//             renames were lost (only once the run has heard a save written)
//   leftover  a temporary no restart may remove (this process's, which runs)
//             is put beside the save before the restart
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunProgressLayout.h"
#include "content/ResourceTypeNames.h"
#include "engine/core/ILog.h"
#include "engine/core/JsonText.h"
#include "engine/platform/AtomicFile.h"
#include "engine/time/Ticks.h"
#include "save/GameSaveDataJson.h"
#include "save/GameSavePM.h"
#include "save/SaveText.h"
#include "save/SettingsFile.h"

namespace {

namespace fs = std::filesystem;
namespace Progress = Heapfield::RunProgress;

constexpr int Fps = 60;
// The most game time a kill may cost: the autosave period, and the frame the
// kill cut short.
constexpr double LossLimitSeconds = Tidewren::GameSavePM::AutoSavingInterval + 1.0 / Fps;
// How long after its first frame a run may be killed, in wall time.
constexpr std::chrono::microseconds LongestKillDelay{400000};
// A run's start that takes longer than this is a fault of its own.
constexpr std::chrono::seconds LongestStart{60};

class QuietLog final : public Engine::ILog {
public:
    void Write(Engine::LogLevel, std::string_view) override {}
};

struct Fault {
    std::string What;
};

std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Starts `args` with its output in `out` and its log in `err`.
pid_t Start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    const pid_t child = fork();
    if (child != 0) return child;
    const int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0) _exit(126);
    ::dup2(outFd, STDOUT_FILENO);
    ::dup2(errFd, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    _exit(127);
}

int Wait(pid_t child) {
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string ReadText(const fs::path& file) { return Engine::ReadWholeFile(file).value_or(""); }

// The record the save file holds, read as the game reads it; none when there
// is no file. A damaged file is a fault.
std::optional<Tidewren::GameSaveData> ReadRecord(const fs::path& file, const std::optional<std::string>& bytes) {
    if (!bytes) return std::nullopt;
    QuietLog log;
    try {
        Tidewren::GameSaveData record;
        Tidewren::FromSaveJson(Engine::ParseJsonText<nlohmann::ordered_json>(Tidewren::DecodeSaveText(*bytes)),
                               record, log);
        return record;
    } catch (const std::exception& error) {
        throw Fault{file.filename().string() + " is damaged: " + error.what()};
    }
}

void CheckSettings(const fs::path& file) {
    const std::optional<std::string> text = Engine::ReadWholeFile(file);
    if (!text) return;
    try {
        Tidewren::ParseSettings(*text);
    } catch (const std::exception& error) {
        throw Fault{file.filename().string() + " is damaged: " + error.what()};
    }
}

// The temporaries of `file` that are in the folder.
std::vector<std::string> Temporaries(const fs::path& file) {
    std::vector<std::string> names;
    const std::string prefix = file.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// After a kill: at most one temporary of `file`, the killed run's own.
// Answers whether one was left.
bool CheckKilledRunTemporaries(const fs::path& file, pid_t killed) {
    const std::vector<std::string> names = Temporaries(file);
    const std::string own = file.filename().string() + ".tmp-" + std::to_string(killed) + "-";
    if (names.size() > 1) throw Fault{std::to_string(names.size()) + " temporaries of " + file.filename().string()};
    if (names.size() == 1 && names[0].rfind(own, 0) != 0)
        throw Fault{names[0] + " is not the killed run's: an earlier run's temporary was not removed"};
    return names.size() == 1;
}

std::vector<std::uint64_t> ReadProgress(const fs::path& file) {
    const std::string bytes = ReadText(file);
    if (bytes.size() != Progress::WordCount * sizeof(std::uint64_t))
        throw Fault{"the progress file holds " + std::to_string(bytes.size()) + " bytes"};
    std::vector<std::uint64_t> words(Progress::WordCount);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    if (words[Progress::MagicWord] != Progress::Magic) throw Fault{"the progress file is not one"};
    return words;
}

double Seconds(std::uint64_t ticks) { return Engine::TicksToSeconds(std::bit_cast<Engine::Ticks>(ticks)); }

// What a kill left.
struct KillOutcome {
    // The game time the kill cost: from the frame that collected the record
    // the file holds to the last frame the run finished.
    double Loss = 0;
    // A save had been queued that the run had not heard the end of.
    bool WhileSaving = false;
    // ... and its record had reached the file.
    bool NewRecordKept = false;
};

// `start` is the text the run started from (none: no file), which the file
// holds, as of game time 0, until the run's first save reaches the disk.
KillOutcome Outcome(const std::vector<std::uint64_t>& words, const std::optional<std::string>& bytes,
                    const std::optional<std::string>& start) {
    const std::uint64_t begun = words[Progress::SavesBegun];
    const std::uint64_t written = words[Progress::SavesWritten];
    const double killedAt = Seconds(words[Progress::FrameTicks]);
    if (begun - written >= Progress::RememberedSaves)
        throw Fault{std::to_string(begun - written) + " saves were being written at once"};
    if (!bytes && written > 0)
        throw Fault{"the save file is gone though save " + std::to_string(written) + " had reached the disk"};
    const std::uint64_t hash = bytes ? Progress::TextHash(*bytes) : 0;
    // The newest save the file may hold first; none older than the one heard written.
    for (std::uint64_t n = begun; n >= std::max<std::uint64_t>(written, 1); --n) {
        if (words[Progress::SaveWord(n, Progress::Number)] != n) continue;
        if (bytes && hash == words[Progress::SaveWord(n, Progress::Hash)]) {
            return {.Loss = std::max(0.0, killedAt - Seconds(words[Progress::SaveWord(n, Progress::Ticks)])),
                    .WhileSaving = begun > written,
                    .NewRecordKept = n > written};
        }
    }
    if (written == 0 && bytes == start) return {.Loss = killedAt, .WhileSaving = begun > 0, .NewRecordKept = false};
    if (bytes == start) {
        throw Fault{"the file holds the record the run started from though save " + std::to_string(written) +
                    " had reached the disk"};
    }
    for (std::uint64_t n = std::max<std::uint64_t>(written, 1) - 1; n >= 1 && begun - n < Progress::RememberedSaves;
         --n) {
        if (bytes && hash == words[Progress::SaveWord(n, Progress::Hash)])
            throw Fault{"the file holds save " + std::to_string(n) + " though save " + std::to_string(written) +
                        " had reached the disk"};
    }
    throw Fault{"the file holds a record (" + Hex(hash) + ") that no save of the run wrote"};
}

// The restart's summary shows the record it loaded.
void CheckRestartSummary(const nlohmann::json& summary, const std::optional<Tidewren::GameSaveData>& record) {
    const std::int32_t levelIndex = record ? record->LevelIndex : 0;
    const std::int32_t levelCount = (record ? record->LevelCount : 0) + 1;
    if (summary.at("levelIndex") != levelIndex || summary.at("levelCount") != levelCount) {
        throw Fault{"the restart is at level " + summary.at("levelIndex").dump() + " (count " +
                    summary.at("levelCount").dump() + "), the record at " + std::to_string(levelIndex) +
                    " (count one less than " + std::to_string(levelCount) + ")"};
    }
    if (!record || !record->ResourcesAmount) return;
    for (const auto& [type, amount] : *record->ResourcesAmount) {
        const std::string name(Tidewren::ResourceTypeName(type));
        if (summary.at("resources").at(name) != amount) {
            throw Fault{"the restart holds " + summary.at("resources").at(name).dump() + " " + name +
                        ", the record " + std::to_string(amount)};
        }
    }
}

struct Totals {
    int Trials = 0;
    int LoadedWhole = 0;
    int StartedFresh = 0;
    int SaveTemporariesAtKill = 0;
    int SettingsTemporariesAtKill = 0;
    int TemporariesAfterRestart = 0;
    int KilledWhileSaving = 0;
    int NewRecordKept = 0;
    std::vector<double> Losses;
};

class Trials {
public:
    Trials(std::string game, fs::path folder, unsigned seed, std::string control)
        : _game(std::move(game)),
          _folder(std::move(folder)),
          _data(_folder / "data"),
          _random(seed),
          _control(std::move(control)) {}

    void Run(int trials) {
        fs::remove_all(_folder);
        fs::create_directories(_data);
        for (int trial = 0; trial < trials; ++trial) {
            try {
                RunOne();
            } catch (const Fault& fault) {
                throw Fault{"trial " + std::to_string(trial + 1) + ": " + fault.What + " (logs in " +
                            _folder.string() + ")"};
            }
            ++_totals.Trials;
        }
    }

    const Totals& Result() const { return _totals; }

private:
    fs::path Save() const { return _data / "GameSaveData.sv"; }
    fs::path Settings() const { return _data / Tidewren::SettingsFileName; }

    void RunOne() {
        if (_totals.Trials % 2 == 1) fs::remove(Settings());
        const std::optional<std::string> start = Engine::ReadWholeFile(Save());
        const pid_t killed = Play();
        Spoil(start);

        const std::optional<std::string> bytes = Engine::ReadWholeFile(Save());
        const std::optional<Tidewren::GameSaveData> record = ReadRecord(Save(), bytes);
        CheckSettings(Settings());
        const KillOutcome outcome = Outcome(ReadProgress(_folder / "progress"), bytes, start);
        if (outcome.Loss > LossLimitSeconds) {
            throw Fault{"the kill cost " + std::to_string(outcome.Loss) +
                        " s of game time, more than the autosave period"};
        }
        _totals.Losses.push_back(outcome.Loss);
        _totals.KilledWhileSaving += outcome.WhileSaving ? 1 : 0;
        _totals.NewRecordKept += outcome.NewRecordKept ? 1 : 0;
        _totals.SaveTemporariesAtKill += CheckKilledRunTemporaries(Save(), killed) ? 1 : 0;
        _totals.SettingsTemporariesAtKill += CheckKilledRunTemporaries(Settings(), killed) ? 1 : 0;

        if (_control == "leftover") std::ofstream(Save().string() + ".tmp-" + std::to_string(::getpid()) + "-0");
        Restart(record);
        ++(record ? _totals.LoadedWhole : _totals.StartedFresh);
    }

    void Spoil(const std::optional<std::string>& start) {
        if (_control == "torn" && fs::exists(Save())) fs::resize_file(Save(), fs::file_size(Save()) / 2);
        if (_control == "stale" && ReadProgress(_folder / "progress")[Progress::SavesWritten] > 0) {
            if (start) {
                std::ofstream(Save(), std::ios::binary | std::ios::trunc) << *start;
            } else {
                fs::remove(Save());
            }
        }
    }

    // Plays until killed; answers the killed run's process id.
    pid_t Play() {
        const fs::path progress = _folder / "progress";
        fs::remove(progress);
        const std::string seed = std::to_string(_random() % 1000 + 1);
        const pid_t child = Start({_game, "--headless", "--autoplay", "--seconds", "36000", "--fps",
                                   std::to_string(Fps), "--seed", seed, "--data-dir", _data.string(),
                                   "--progress-file", progress.string()},
                                  _folder / "played.out", _folder / "played.log");
        if (child < 0) throw Fault{"cannot start the game"};
        const auto started = std::chrono::steady_clock::now();
        while (FramesRun(progress) == 0) {
            if (::waitpid(child, nullptr, WNOHANG) == child) throw Fault{"the game ended before its first frame"};
            if (std::chrono::steady_clock::now() - started > LongestStart) {
                ::kill(child, SIGKILL);
                Wait(child);
                throw Fault{"the game did not finish a frame within a minute"};
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(_random() % LongestKillDelay.count()));
        ::kill(child, SIGKILL);
        const int status = Wait(child);
        if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL)
            throw Fault{"the game ended by itself before the kill (status " + std::to_string(status) + ")"};
        return child;
    }

    static std::uint64_t FramesRun(const fs::path& progress) {
        std::ifstream in(progress, std::ios::binary);
        std::uint64_t words[Progress::FramesRun + 1] = {};
        if (!in.read(reinterpret_cast<char*>(words), sizeof words)) return 0;
        return words[Progress::MagicWord] == Progress::Magic ? words[Progress::FramesRun] : 0;
    }

    void Restart(const std::optional<Tidewren::GameSaveData>& record) {
        const fs::path out = _folder / "restart.out";
        const fs::path err = _folder / "restart.log";
        const pid_t child = Start({_game, "--headless", "--seconds", "0.25", "--fps", std::to_string(Fps),
                                   "--summary", "--data-dir", _data.string()},
                                  out, err);
        if (child < 0) throw Fault{"cannot restart the game"};
        const int status = Wait(child);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw Fault{"the restart failed (status " + std::to_string(status) + ")"};
        const std::string log = ReadText(err);
        for (const char* line : {"could not be loaded", "damaged", "could not be read"}) {
            if (log.find(line) != std::string::npos) throw Fault{std::string("the restart logged \"") + line + "\""};
        }
        for (const auto& entry : fs::directory_iterator(_data)) {
            if (entry.path().filename().string().find(".damaged-") != std::string::npos)
                throw Fault{"the restart kept " + entry.path().filename().string() + " aside"};
        }
        nlohmann::json summary;
        try {
            summary = nlohmann::json::parse(ReadText(out));
        } catch (const std::exception& error) {
            throw Fault{std::string("the restart's summary is not JSON: ") + error.what()};
        }
        CheckRestartSummary(summary, record);
        const std::size_t left = Temporaries(Save()).size() + Temporaries(Settings()).size();
        _totals.TemporariesAfterRestart += static_cast<int>(left);
        if (left > 0) throw Fault{std::to_string(left) + " temporaries are left after the restart"};
    }

    std::string _game;
    fs::path _folder;
    fs::path _data;
    std::mt19937 _random;
    std::string _control;
    Totals _totals;
};

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// The fault each control must be caught by.
const char* ExpectedFault(const std::string& control) {
    if (control == "torn") return "is damaged";
    if (control == "stale") return "had reached the disk";
    if (control == "leftover") return "temporaries are left after the restart";
    return nullptr;
}

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s HEAPFIELD FOLDER TRIALS [SEED [torn|stale|leftover]]\n", argv[0]);
        return 2;
    }
    const int trials = std::atoi(argv[3]);
    const unsigned seed = argc > 4 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : 1u;
    const std::string control = argc > 5 ? argv[5] : "";
    const char* expected = ExpectedFault(control);
    if (!control.empty() && expected == nullptr) {
        std::fprintf(stderr, "no control named %s\n", control.c_str());
        return 2;
    }
    Trials run(fs::absolute(argv[1]).string(), fs::absolute(argv[2]), seed, control);
    try {
        run.Run(trials);
    } catch (const Fault& fault) {
        std::fprintf(stderr, "%s\n", fault.What.c_str());
        if (expected == nullptr) return 1;
        const bool caught = fault.What.find(expected) != std::string::npos;
        std::printf("control %s: %s\n", control.c_str(), caught ? "caught" : "caught as another fault");
        return caught ? 0 : 1;
    }
    if (expected != nullptr) {
        std::printf("control %s: not caught in %d trials\n", control.c_str(), trials);
        return 1;
    }
    const Totals& totals = run.Result();
    const double worst = totals.Losses.empty() ? 0 : *std::max_element(totals.Losses.begin(), totals.Losses.end());
    std::printf("trials: %d (seed %u)\n", totals.Trials, seed);
    std::printf("restarts that loaded a whole record: %d, none a damaged one (%d found no save: killed before the "
                "first)\n",
                totals.LoadedWhole, totals.StartedFresh);
    std::printf("worst loss: %.3f s of game time (median %.3f s; limit %.3f s, the autosave period and a frame)\n",
                worst, Median(totals.Losses), LossLimitSeconds);
    std::printf("temporary files left after the restarts: %d\n", totals.TemporariesAfterRestart);
    std::printf("kills while a save was being written: %d (the file held the new record after %d of them)\n",
                totals.KilledWhileSaving, totals.NewRecordKept);
    std::printf("kills that left a temporary, removed by the restart: %d of the save, %d of the settings\n",
                totals.SaveTemporariesAtKill, totals.SettingsTemporariesAtKill);
    return 0;
}
