#include "game/GameEntity.h"

#include "content/ContentProvider.h"

namespace Tidewren {

GameEntity::GameEntity(Ctx ctx)
    : _ctx(std::move(ctx)),
      _onLevelCompleted(AddForDisposal<Tools::ReactiveTrigger>()),
      _loadLevel(AddForDisposal<Tools::ReactiveEvent<const LevelConfigData*, bool>>()),
      _levelIndex(AddForDisposal<Engine::ReactiveProperty<std::int32_t>>(0)),
      _collectSaveData(AddForDisposal<Tools::ReactiveEvent<std::shared_ptr<GameSaveData>>>()),
      _gameSaveData(AddForDisposal<Engine::ReactiveProperty<std::shared_ptr<const GameSaveData>>>()),
      _resourcesAmount(AddForDisposal<Engine::ReactiveDictionary<ResourceType, std::int32_t>>()),
      _levelCount(AddForDisposal<Engine::ReactiveProperty<std::int32_t>>(0)),
      _saveGameTrigger(AddForDisposal<Tools::ReactiveTrigger>()),
      _anyLevelLoaded(AddForDisposal<Engine::ReactiveProperty<bool>>(false)),
      _settings(AddForDisposal<SettingsStore>(SettingsStore::Ctx{
          .Worker = _ctx.Worker, .DataFolder = _ctx.DataFolder, .Services = _ctx.Services})),
      _pools(_ctx.Services->Instantiator != nullptr
                 ? std::make_unique<Tools::ObjectPools>(*_ctx.Services->Instantiator, _ctx.Services->Tweens)
                 : nullptr) {
    AddForDisposal(_loadLevel->SubscribeWithSkip(
        [this](const LevelConfigData* const& level, const bool& initial) { LoadLevel(level, initial); }));
    RunAsync(BuildGameAsync(), *_ctx.Services->Log);
}

std::shared_ptr<GameSaveData> GameEntity::CollectSaveRecord() const {
    auto record = std::make_shared<GameSaveData>();
    _collectSaveData->Invoke(record);
    return record;
}

// The levels went first and put their crystals, pop-ups and tokens away.
void GameEntity::OnDispose() {
    _crystals.Clear();
    _pools.reset();
}

// The save is read (and migrated) before the progression exists; a load that
// failed reaches CreatePM as no save. A game disposed meanwhile stops here.
Engine::Task<void> GameEntity::BuildGameAsync() {
    _save = CreateSavePM();
    co_await _save->InitializeAsync();
    CreatePM();
}

void GameEntity::WatchSaves(ISaveWatcher* watcher) {
    _saveWatcher = watcher;
    if (_save != nullptr) _save->Watch(watcher);
}

GameSavePM* GameEntity::CreateSavePM() {
    GameSavePM* save = AddForDisposal<GameSavePM>(GameSavePM::Ctx{.SaveGameTrigger = _saveGameTrigger,
                                                                  .CollectSaveData = _collectSaveData,
                                                                  .GameSaveData = _gameSaveData,
                                                                  .LevelLoaded = _anyLevelLoaded,
                                                                  .Worker = _ctx.Worker,
                                                                  .DataFolder = _ctx.DataFolder,
                                                                  .AppVersion = _ctx.AppVersion,
                                                                  .Services = _ctx.Services});
    save->Watch(_saveWatcher);
    return save;
}

void GameEntity::CreatePM() {
    _gamePM = AddForDisposal<GamePM>(GamePM::Ctx{.SaveGameTrigger = _saveGameTrigger,
                                                 .OnLevelCompleted = _onLevelCompleted,
                                                 .CollectSaveData = _collectSaveData,
                                                 .ResourcesAmount = _resourcesAmount,
                                                 .LoadLevel = _loadLevel,
                                                 .Content = _ctx.Content,
                                                 .LevelIndex = _levelIndex,
                                                 .LevelCount = _levelCount,
                                                 .GameSaveData = _gameSaveData->Value(),
                                                 .AppVersion = _ctx.AppVersion,
                                                 .StartAt = _ctx.StartAt,
                                                 .Services = _ctx.Services});
}

// The finished level is disposed at once and freed at the end of the frame:
// hours of play do not keep past levels, and its listeners still called in
// this dispatch find it disposed, not freed.
void GameEntity::LoadLevel(const LevelConfigData* levelConfigData, bool initialLevelLoading) {
    if (_currentLevel != nullptr) {
        ReleaseChild(_currentLevel, *_ctx.Services->Scheduler);
        _currentLevel = nullptr;
    }
    if (levelConfigData == nullptr) return;
    _currentLevel = AddForDisposal<LevelEntity>(
        LevelEntity::Ctx{.Content = _ctx.Content,
                         .PlayerData = _ctx.Content->PlayerData,
                         .LevelConfigData = *levelConfigData,
                         .OnLevelCompleted = _onLevelCompleted,
                         .LevelCount = _levelCount,
                         .CollectSaveData = _collectSaveData,
                         .ResourcesAmount = _resourcesAmount,
                         .GameSaveData = initialLevelLoading && !_ctx.StartAt ? _gameSaveData->Value() : nullptr,
                         .LevelIndex = _levelIndex->Value(),
                         .Crystals = &_crystals,
                         .Pools = _pools.get(),
                         .Settings = _settings,
                         .Services = _ctx.Services});
    // Saving opens on the first level that loads, whichever it is: a first
    // level whose build failed, left through the loading screen's way on,
    // must not keep the rest of the run from saving.
    if (!_anyLevelLoaded->Value()) {
        _currentLevel->AddForDisposal(_currentLevel->OnLevelLoaded().Subscribe([this] { _anyLevelLoaded->SetValue(true); }));
    }
}

}  // namespace Tidewren
