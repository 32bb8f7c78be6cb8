#include "app/HeadlessRun.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "app/GameSession.h"
#include "app/Autoplayer.h"
#include "app/LevelLog.h"
#include "app/RecordAndReplay.h"
#include "app/ScreenCapture.h"
#include "app/SoakReport.h"
#include "app/SoakSampler.h"
#include "content/ResourceTypeNames.h"
#include "engine/input/InputScript.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scene/SceneObject.h"

namespace Heapfield {

namespace {

// Where the player and its animals stand, and which zones are open.
void AddLevelSummary(const Tidewren::LevelEntity& level, nlohmann::ordered_json& summary) {
    summary["levelState"] = Tidewren::LevelStateName(level.LevelStateValue());
    if (const Engine::SceneObject* player = level.PlayerTransform().Value().Get()) {
        summary["player"] = {{"x", player->Position().x}, {"z", player->Position().z}};
    }
    if (const Tidewren::TrailEntity* trail = level.Player() ? level.Player()->Trail() : nullptr) {
        std::vector<std::pair<Tidewren::ResourceType, const Engine::SceneObject*>> animals;
        trail->ListAnimals(animals);
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& [type, animal] : animals) {
            list.push_back({{"type", Tidewren::ResourceTypeName(type)},
                            {"x", animal->Position().x},
                            {"z", animal->Position().z}});
        }
        summary["trail"] = std::move(list);
    }
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
    nlohmann::ordered_json payable = nlohmann::ordered_json::array();
    for (const Tidewren::ZoneEntity* zone : level.Zones()) {
        if (!zone->IsLocked()) unlocked.push_back(zone->Config().InstanceID);
        if (zone->IsPayable()) payable.push_back(zone->Config().InstanceID);
    }
    summary["unlockedZones"] = std::move(unlocked);
    summary["payableZones"] = std::move(payable);
}

// Writes the soak's table and verdict to `file` and logs the faults; false
// when the soak failed or the file could not be written.
bool WriteSoak(const SoakSampler& soak, const SoakRules& rules, const std::filesystem::path& file, Engine::ILog& log) {
    const SoakVerdict verdict = JudgeSoak(soak.Samples(), rules);
    std::ofstream out(file);
    WriteSoakReport(out, soak.Samples(), rules, verdict);
    out.close();
    if (!out) {
        log.Error("the soak report could not be written to " + file.string());
        return false;
    }
    for (const std::string& fault : verdict.Faults) log.Error("soak: " + fault);
    if (verdict.SlopeTooSteep) log.Error("soak: resident memory grows by " + std::to_string(*verdict.SlopeMbPerLevel) + " MB per level");
    return verdict.Passed();
}

}  // namespace

nlohmann::ordered_json RunSummary(const Engine::AppInfo& app, const LaunchOptions& options,
                                  const Engine::FrameTime& time, const Tidewren::GameEntity* game) {
    nlohmann::ordered_json summary;
    summary["version"] = app.Version;
    summary["seed"] = options.Seed;
    summary["frames"] = time.FrameCount;
    summary["fixedSteps"] = time.FixedStepCount;
    summary["simSeconds"] = time.TimeSeconds();
    if (game != nullptr) {
        summary["levelIndex"] = game->LevelIndex();
        summary["levelCount"] = game->LevelCount();
        nlohmann::ordered_json resources = nlohmann::ordered_json::object();
        for (const auto& [type, amount] : game->ResourcesAmount().Items()) {
            resources[std::string(Tidewren::ResourceTypeName(type))] = amount;
        }
        summary["resources"] = std::move(resources);
        if (const Tidewren::LevelEntity* level = game->CurrentLevel()) AddLevelSummary(*level, summary);
    }
    return summary;
}

RunResult RunHeadless(const LaunchOptions& options, const Engine::AppInfo& app, Engine::ILog& log,
                      std::ostream& summaryOut, const std::function<bool()>& stopRequested) {
    GameSession session(options, app, log);
    session.StartGame(options.ContentDir, app.Version);
    Engine::MainLoop& loop = session.Loop();
    Engine::InputScript script;
    if (options.InputScript) script = ReadInputScript(*options.InputScript);
    RecordAndReplay recordAndReplay(options, session);
    std::unique_ptr<Autoplayer> autoplayer;
    if (options.Autoplay) autoplayer = std::make_unique<Autoplayer>(session, log, options.AutoplayAds);
    const glm::vec2 screen(static_cast<float>(options.WindowWidth), static_cast<float>(options.WindowHeight));
    loop.Hooks().PollInput = [&session, &script, &loop, &recordAndReplay, &autoplayer, screen] {
        session.Input().Clear();
        script.PushFrame(loop.Time().FrameCount, session.Input());
        recordAndReplay.BeforeUi(session.Input());
        session.ProcessInput(screen);
        if (autoplayer) autoplayer->Steer();
        recordAndReplay.AfterUi();
    };
    LevelLog levels;
    std::unique_ptr<SoakSampler> soak;
    if (options.SoakReport) {
        soak = std::make_unique<SoakSampler>(session.World(), loop.GetScheduler(), session.Tweens(),
                                             static_cast<std::size_t>(options.Levels.value_or(0)));
    }
    const auto stop = [&] {
        if (const Tidewren::GameEntity* game = session.Game()) {
            levels.Watch(*game, loop.Time());
            if (soak) soak->Watch(*game, loop.Time());
        }
        // Stopped as the next level begins, so that the save has moved on.
        const bool enoughLevels = options.Levels && levels.BegunLevels() > static_cast<std::size_t>(*options.Levels);
        return stopRequested() || (autoplayer && autoplayer->HasFailed()) || enoughLevels;
    };
    std::unique_ptr<ScreenCapture> capture;
    if (options.Screenshot) {
        capture = std::make_unique<ScreenCapture>(session, log, options.WindowWidth, options.WindowHeight);
    }
    log.Info("headless at " + std::to_string(options.Fps) + " fps");

    if (options.Seconds) {
        const Engine::Ticks end = Engine::SecondsToTicks(*options.Seconds);
        for (std::int64_t n = 1; loop.SimulatedTime(n) <= end && !stop(); ++n) {
            const bool last = loop.SimulatedTime(n + 1) > end;
            if (last && capture) loop.RequestRender();
            loop.RunFrames(1);
        }
    } else {
        const auto start = std::chrono::steady_clock::now();
        for (std::int64_t n = 1; !stop(); ++n) {
            std::this_thread::sleep_until(start + std::chrono::nanoseconds(loop.SimulatedTime(n)));
            loop.RunFrames(1);
        }
        // Stopped by a signal: the frame that was running is the last; draw it now.
        if (capture) capture->RenderNow();
    }
    loop.Quit();

    const auto& time = loop.Time();
    log.Info("Quit after " + std::to_string(time.FrameCount) + " frames");
    int exitCode = 0;
    if (!recordAndReplay.Finish(log)) exitCode = 1;
    if (capture && !capture->Write(*options.Screenshot)) exitCode = 1;
    if (autoplayer && autoplayer->HasFailed()) exitCode = 1;
    // The quit save has logged its outcome; progress it did not keep fails the run.
    if (const Tidewren::GameEntity* game = session.Game(); game != nullptr && game->QuitSaveFailed()) exitCode = 1;
    if (soak) {
        const SoakRules rules = SoakRulesFor(static_cast<std::size_t>(options.Levels.value_or(0)),
                                             session.Content().LevelDataChain.size());
        if (!WriteSoak(*soak, rules, *options.SoakReport, log)) exitCode = 1;
    }
    if (options.Summary) {
        nlohmann::ordered_json summary = RunSummary(app, options, time, session.Game());
        summary["levels"] = levels.Summary();
        if (autoplayer && autoplayer->HasFailed()) summary["autoplayFailure"] = *autoplayer->Failure();
        summaryOut << summary.dump() << std::endl;
    }
    return {exitCode};
}

}  // namespace Heapfield
