#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "framework/EngineServices.h"
#include "engine/async/Worker.h"
#include "engine/loop/Scheduler.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "game/ChainStart.h"
#include "game/GamePM.h"
#include "game/LevelEntity.h"
#include "level/crystal/CrystalStock.h"
#include "framework/ObjectPools.h"
#include "save/GameSavePM.h"
#include "save/SettingsStore.h"

namespace Tidewren {

struct ContentProvider;

// The root of the running game: the state that outlives a level (resources,
// level index and count, the loaded save record), the game-wide events, the
// save, the install's settings (read as it is made), the progression, and
// the one level that exists at a time.
class GameEntity final : public Tools::BaseDisposable {
public:
    struct Ctx {
        const ContentProvider* Content;
        Engine::Worker* Worker;
        std::filesystem::path DataFolder;
        std::string AppVersion;
        // Given: the game begins at this level of the chain, as a fresh game
        // arriving there would, whatever the save in the data folder holds;
        // it still saves there as it plays.
        std::optional<ChainStart> StartAt;
        // Shared with every level; see EngineServices for what may be null.
        const Tools::EngineServices* Services;
    };

    explicit GameEntity(Ctx ctx);

    LevelEntity* CurrentLevel() const { return _currentLevel; }
    const Engine::ReactiveDictionary<ResourceType, std::int32_t>& ResourcesAmount() const { return *_resourcesAmount; }
    std::int32_t LevelIndex() const { return _levelIndex->Value(); }
    std::int32_t LevelCount() const { return _levelCount->Value(); }
    bool IsBuilt() const { return _gamePM != nullptr; }
    // The save asked for by the quit did not reach the disk (see GameSavePM).
    bool QuitSaveFailed() const { return _save != nullptr && _save->QuitSaveFailed(); }
    const SettingsStore& InstallSettings() const { return *_settings; }
    // Tells every later save to `watcher` (see ISaveWatcher); it must
    // outlive the game or be replaced first.
    void WatchSaves(ISaveWatcher* watcher);
    SettingsStore& InstallSettings() { return *_settings; }
    // A fresh record filled now by every owner of saved state, as a save
    // collects it (the save keeps a record of its own): what measuring and
    // checking the save look at.
    std::shared_ptr<GameSaveData> CollectSaveRecord() const;

protected:
    void OnDispose() override;

private:
    Engine::Task<void> BuildGameAsync();
    GameSavePM* CreateSavePM();
    void CreatePM();
    void LoadLevel(const LevelConfigData* levelConfigData, bool initialLevelLoading);

    Ctx _ctx;
    Tools::ReactiveTrigger* _onLevelCompleted;
    Tools::ReactiveEvent<const LevelConfigData*, bool>* _loadLevel;
    Engine::ReactiveProperty<std::int32_t>* _levelIndex;
    Tools::ReactiveEvent<std::shared_ptr<GameSaveData>>* _collectSaveData;
    Engine::ReactiveProperty<std::shared_ptr<const GameSaveData>>* _gameSaveData;
    Engine::ReactiveDictionary<ResourceType, std::int32_t>* _resourcesAmount;
    Engine::ReactiveProperty<std::int32_t>* _levelCount;
    Tools::ReactiveTrigger* _saveGameTrigger;
    // Open once a level has loaded since start, whichever it was; saves wait
    // for it.
    Engine::ReactiveProperty<bool>* _anyLevelLoaded;
    SettingsStore* _settings;
    GameSavePM* _save = nullptr;
    ISaveWatcher* _saveWatcher = nullptr;
    GamePM* _gamePM = nullptr;
    LevelEntity* _currentLevel = nullptr;
    // Crystals outlive the level that made them, for the next to launch.
    CrystalStock _crystals;
    // Pop-ups and tokens, made once a game; null without an instantiator.
    std::unique_ptr<Tools::ObjectPools> _pools;
};

}  // namespace Tidewren
