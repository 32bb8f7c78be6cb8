#include "game/GameEntity.h"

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
      _firstLevelLoaded(AddForDisposal<Engine::ReactiveProperty<bool>>(false)) {
    AddForDisposal(_loadLevel->SubscribeWithSkip(
        [this](const LevelConfigData* const& level, const bool& initial) { LoadLevel(level, initial); }));
    RunAsync(BuildGameAsync(), *_ctx.Log);
}

// The save is read (and migrated) before the progression exists; a load that
// failed reaches CreatePM as no save. A game disposed meanwhile stops here.
Engine::Task<void> GameEntity::BuildGameAsync() {
    GameSavePM* save = CreateSavePM();
    co_await save->InitializeAsync();
    CreatePM();
}

GameSavePM* GameEntity::CreateSavePM() {
    return AddForDisposal<GameSavePM>(GameSavePM::Ctx{_saveGameTrigger, _collectSaveData, _gameSaveData,
                                                      _firstLevelLoaded, _ctx.Scheduler, _ctx.Worker, _ctx.DataFolder,
                                                      _ctx.Log, _ctx.AppVersion});
}

void GameEntity::CreatePM() {
    _gamePM = AddForDisposal<GamePM>(GamePM::Ctx{_saveGameTrigger, _onLevelCompleted, _collectSaveData,
                                                 _resourcesAmount, _loadLevel, _ctx.Content, _levelIndex, _levelCount,
                                                 _gameSaveData->Value(), _ctx.Log, _ctx.AppVersion});
}

// The finished level is disposed at once and freed at the end of the frame:
// hours of play do not keep past levels, and its listeners still called in
// this dispatch find it disposed, not freed.
void GameEntity::LoadLevel(const LevelConfigData* levelConfigData, bool initialLevelLoading) {
    if (_currentLevel != nullptr) {
        ReleaseChild(_currentLevel, *_ctx.Scheduler);
        _currentLevel = nullptr;
    }
    if (levelConfigData == nullptr) return;
    _currentLevel = AddForDisposal<LevelEntity>(LevelEntity::Ctx{
        _ctx.Content, _ctx.Content->PlayerData, *levelConfigData, _ctx.UiRoot, _onLevelCompleted, _levelCount,
        _collectSaveData, _resourcesAmount, initialLevelLoading ? _gameSaveData->Value() : nullptr,
        _levelIndex->Value(), _ctx.Scheduler, _ctx.Log, _ctx.Assets, _ctx.Instantiator, _ctx.Tweens, _ctx.Haptics, _ctx.Random});
    if (initialLevelLoading) {
        _currentLevel->AddForDisposal(_currentLevel->OnLevelLoaded().Subscribe([this] { _firstLevelLoaded->SetValue(true); }));
    }
}

}  // namespace Tidewren
