#include "save/GameSavePM.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <string>
#include <system_error>

#include "save/DamagedSaves.h"
#include "save/GameSaveDataJson.h"

namespace Tidewren {

GameSavePM::GameSavePM(Ctx ctx)
    : BaseSavePM(BaseSavePM::Ctx{.Worker = ctx.Worker, .DataFolder = ctx.DataFolder, .Services = ctx.Services}),
      _ctx(std::move(ctx)),
      _migration(_ctx.AppVersion, *_ctx.Services->Log) {
    AddForDisposal(_ctx.SaveGameTrigger->Subscribe([this] { OnSaveGameTriggerInvoked(); }));
    AddForDisposal(AutoSaving());
    AddForDisposal(_ctx.Services->Scheduler->OnQuit([this] {
        // Counted as failed until it is known to have reached the disk: a
        // record that cannot be serialised throws out of the wait.
        _quitSaveFailed = true;
        _quitSaveFailed = !SaveAndWait();
    }));
    AddForDisposal(_ctx.Services->Scheduler->OnPause([this](bool paused) {
        if (paused) SaveAndWait();
    }));
    // A system short of memory may end the process without a pause first.
    AddForDisposal(_ctx.Services->Scheduler->OnLowMemory([this] { SaveAndWait(); }));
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
    return _ctx.Services->Scheduler->Interval(AutoSavingInterval, [this] {
        RunAsync(SaveAsync(Engine::LogLevel::Debug), *_ctx.Services->Log);
    });
}

void GameSavePM::OnSaveGameTriggerInvoked() { RunAsync(SaveGameDataAsync(), *_ctx.Services->Log); }

// The last record is used again once no write holds it any more, emptied
// to a fresh one's value. The worker let go of it with a releasing
// decrement; the fence makes its reads happen before these writes.
std::shared_ptr<GameSaveData> GameSavePM::CollectRecord() {
    if (_lastRecord && _lastRecord.use_count() == 1) {
        std::atomic_thread_fence(std::memory_order_acquire);
        *_lastRecord = GameSaveData{};
    } else {
        _lastRecord = std::make_shared<GameSaveData>();
    }
    _ctx.CollectSaveData->Invoke(_lastRecord);
    return _lastRecord;
}

Engine::Task<void> GameSavePM::SaveGameDataAsync() { return SaveAsync(Engine::LogLevel::Info); }

Engine::Task<void> GameSavePM::SaveAsync(Engine::LogLevel savedLevel) {
    if (!SavingAllowed()) co_return;
    std::shared_ptr<GameSaveData> record = CollectRecord();
    if (_watcher != nullptr) _watcher->Writing(*record);
    const bool saved = co_await SaveDataAsync(std::move(record));
    if (_watcher != nullptr) _watcher->Written(saved);
    if (saved) {
        _ctx.Services->Log->Write(savedLevel, "Game data has been saved");
    } else {
        _ctx.Services->Log->Info("Game data failed to save");
    }
}

// On a pause, at low memory or at quit the process may be stopped right after, and the
// loop may never turn again to deliver a result: the write is waited for
// here and its outcome logged before this returns.
bool GameSavePM::SaveAndWait() {
    if (!SavingAllowed()) return true;
    std::shared_ptr<GameSaveData> record = CollectRecord();
    if (_watcher != nullptr) _watcher->Writing(*record);
    const WaitedSave outcome = SaveDataAndWait(std::move(record), QuitSaveWait);
    if (_watcher != nullptr) _watcher->Written(outcome == WaitedSave::Saved);
    switch (outcome) {
        case WaitedSave::Saved:
            _ctx.Services->Log->Info("Game data has been saved");
            return true;
        case WaitedSave::Failed:
            _ctx.Services->Log->Info("Game data failed to save");
            return false;
        case WaitedSave::Unfinished:
            break;
    }
    _ctx.Services->Log->Warning("Game data failed to save: the write did not finish within " +
                                std::to_string(QuitSaveWait.count()) + " ms");
    return false;
}

}  // namespace Tidewren
