#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "framework/EngineServices.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "content/GameSaveData.h"
#include "content/IAsyncInitializer.h"
#include "save/BaseSavePM.h"
#include "save/SaveMigration.h"
#include "save/SaveWatcher.h"

namespace Tidewren {

// The game's save: "GameSaveData.sv" in the data folder. Loads and migrates
// the record once at start, then saves every AutoSavingInterval seconds, on
// the save trigger, on every pause (a phone may never send the quit), when
// the system is short of memory (it may end the process next) and at quit. A save creates an empty record, lets every owner of saved state fill
// its part through CollectSaveData (synchronously), and writes it on the
// worker.
//
// Nothing is written before the load has finished and LevelLoaded has become
// true (a level, whichever, has loaded), so an empty record never replaces a
// stored one. A file that cannot be read, parsed or migrated is logged and
// kept beside as "GameSaveData.sv.damaged-<UTC time>" under a name of its own
// (KeepDamagedSave: never over another kept file; the newest
// MaxKeptDamagedSaves stay), and the game starts as if there were no save; if
// it cannot be kept, this run saves nothing. Pause, low-memory and quit saves
// block for up to QuitSaveWait until their write is done, and log their
// outcome before they return: the loop may never turn again to hear it.
//
// The outcome of every save is logged: "Game data has been saved" (at debug
// level for the periodic save, which would otherwise fill the log every few
// seconds; at info for the others) or "Game data failed to save" at info,
// after the reason as an error.
class GameSavePM final : public BaseSavePM<GameSaveData>, public IAsyncInitializer {
public:
    static constexpr int AutoSavingInterval = 5;
    static constexpr std::chrono::milliseconds QuitSaveWait{3000};

    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* SaveGameTrigger;
        Tools::ReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>>* CollectSaveData;
        Engine::ReactiveProperty<std::shared_ptr<const Tidewren::GameSaveData>>* GameSaveData;
        // Open once any level has loaded since start (the first one after
        // start may have failed to build); never closes.
        const Engine::IReadOnlyReactiveProperty<bool>* LevelLoaded;
        Engine::Worker* Worker;
        std::filesystem::path DataFolder;
        std::string AppVersion;
        const Tools::EngineServices* Services;
    };

    explicit GameSavePM(Ctx ctx);

    std::string SaveKey() const override { return "GameSaveData"; }
    Engine::Task<void> InitializeAsync() override;
    Engine::Task<void> LoadGameDataAsync();
    // Starts a save; callers do not wait for it.
    Engine::Task<void> SaveGameDataAsync();
    void OnSaveGameTriggerInvoked();

    bool SavingAllowed() const { return _loaded && !_savingDisabled && _ctx.LevelLoaded->Value(); }
    // True once the quit has asked for a save whose record did not reach the
    // disk: it failed, or was still being written when the wait ran out. A
    // quit while saving is not allowed writes nothing and fails nothing.
    bool QuitSaveFailed() const { return _quitSaveFailed; }
    // Every save from now on is told to `watcher` (null: to none); it must
    // outlive this store or be replaced first.
    void Watch(ISaveWatcher* watcher) { _watcher = watcher; }

private:
    Engine::Subscription AutoSaving();
    // A fresh record, filled by every owner of saved state.
    std::shared_ptr<GameSaveData> CollectRecord();
    Engine::Task<void> SaveAsync(Engine::LogLevel savedLevel);
    // False when the record did not reach the disk; true also when saving is
    // not allowed and nothing was tried.
    bool SaveAndWait();
    void KeepDamagedFile();

    Ctx _ctx;
    SaveMigration _migration;
    std::shared_ptr<GameSaveData> _lastRecord;
    bool _loaded = false;
    bool _savingDisabled = false;
    bool _quitSaveFailed = false;
    ISaveWatcher* _watcher = nullptr;
};

}  // namespace Tidewren
