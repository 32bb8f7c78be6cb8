#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/EngineServices.h"
#include "content/LevelConfigData.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/BaseDisposable.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "framework/ReactiveEvent.h"
#include "framework/ReactiveTrigger.h"
#include "content/GameSaveData.h"
#include "content/ResourceType.h"
#include "game/ChainStart.h"

namespace Tidewren {

struct ContentProvider;

// The game's progression: the starting resources, the save record applied at
// start, which level of the chain comes next and what is reset between
// levels, and the game's part of every save.
class GamePM final : public Tools::BaseDisposable {
public:
    struct Ctx {
        Tools::ReactiveTrigger* SaveGameTrigger;
        Tools::IReadOnlyReactiveTrigger* OnLevelCompleted;
        Tools::IReadOnlyReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>>* CollectSaveData;
        Engine::ReactiveDictionary<ResourceType, std::int32_t>* ResourcesAmount;
        Tools::ReactiveEvent<const LevelConfigData*, bool>* LoadLevel;
        const ContentProvider* Content;
        Engine::ReactiveProperty<std::int32_t>* LevelIndex;
        Engine::ReactiveProperty<std::int32_t>* LevelCount;
        // The record read at start, or null.
        std::shared_ptr<const Tidewren::GameSaveData> GameSaveData;
        std::string AppVersion;
        // Given: the game begins here and the record is not applied.
        std::optional<ChainStart> StartAt;
        const Tools::EngineServices* Services;
    };

    explicit GamePM(Ctx ctx);

    void SetInitialResources();
    void ParseGameSaveData(const Tidewren::GameSaveData& record);
    void LoadInitialLevel();
    void LoadNextLevel();
    void OnLevelCompleted();
    void DeleteAllAnimals();
    void CollectSaveData(Tidewren::GameSaveData& record);

    // The chain position of a level index: never negative, and 0 for an
    // empty chain (the content checker refuses one).
    static std::size_t ChainPosition(std::int32_t levelIndex, std::size_t chainLength);

private:
    void Load(std::size_t position, bool initialLevelLoading);

    Ctx _ctx;
};

}  // namespace Tidewren
