#include "save/GameSavePM.h"

#include <chrono>

#include "save/DamagedSaves.h"
#include "save/GameSaveDataJson.h"

namespace Tidewren {

GameSavePM::GameSavePM(Ctx ctx)
    : BaseSavePM(BaseSavePM::Ctx{.Worker = ctx.Worker, .DataFolder = ctx.DataFolder, .Services = ctx.Services}),
      _ctx(std::move(ctx)),
      _migration(_ctx.AppVersion, *_ctx.Services->Log) {
    AddForDisposal(_ctx.SaveGameTrigger->Subscribe([this] { OnSaveGameTriggerInvoked(); }));
    AddForDisposal(AutoSaving());
    AddForDisposal(_ctx.Services->Scheduler->OnQuit([this] { SaveAndWait(); }));
    AddForDisposal(_ctx.Services->Scheduler->OnPause([this](bool paused) {
        if (paused) SaveAndWait();
    }));
}

Engine::Task<void> GameSavePM::InitializeAsync() { co_await LoadGameDataAsync(); }

Engine::Task<void> GameSavePM::LoadGameDataAsync() {
    std::shared_ptr<GameSaveData> record;
    bool damaged = false;
    try {
        record = co_await LoadDataAsync();
        if (record) _migration.MigrateToCurrentVersion(*record);
    } catch (const std::exception& error) {
        _ctx.Services->Log->Error(std::string("Game data could not be loaded: ") + error.what());
        damaged = true;
    }
    if (damaged) {
        record = nullptr;
        KeepDamagedFile();
    }
    _loaded = true;
    _ctx.GameSaveData->SetValueAndForceNotify(record);
}

void GameSavePM::KeepDamagedFile() {
    const KeptDamagedSave kept =
        KeepDamagedSave(SaveDataPath(), std::chrono::system_clock::now(), MaxKeptDamagedSaves, *_ctx.Services->Log);
    if (!kept.Failure.empty()) {
        _savingDisabled = true;
        _ctx.Services->Log->Error("the damaged save could not be kept (" + kept.Failure + "); nothing is saved this run");
    } else {
        _ctx.Services->Log->Warning("the damaged save is kept as " + kept.Kept.string());
    }
}

Engine::Subscription GameSavePM::AutoSaving() {
    return _ctx.Services->Scheduler->Interval(AutoSavingInterval, [this] { RunAsync(SaveGameDataAsync(), *_ctx.Services->Log); });
}

void GameSavePM::OnSaveGameTriggerInvoked() { RunAsync(SaveGameDataAsync(), *_ctx.Services->Log); }

Engine::Task<void> GameSavePM::SaveGameDataAsync() {
    if (!SavingAllowed()) co_return;
    auto record = std::make_shared<GameSaveData>();
    _ctx.CollectSaveData->Invoke(record);
    const bool saved = co_await SaveDataAsync(record);
    _ctx.Services->Log->Info(saved ? "Game data has been saved" : "Game data failed to save");
}

// On a pause or at quit the process may be stopped right after: the write
// must be on the disk before the loop stops ticking.
void GameSavePM::SaveAndWait() {
    if (!SavingAllowed()) return;
    RunAsync(SaveGameDataAsync(), *_ctx.Services->Log);
    if (!_ctx.Worker->WaitIdleFor(QuitSaveWait)) _ctx.Services->Log->Warning("the last save did not finish in time");
}

}  // namespace Tidewren
