/*
 * Tracks progress through the level chain and decides which level is loaded next. The constructor
 * sets the starting amounts and the starting point, then raises LoadLevel. After that each
 * completed level clears the animals, moves the index on, triggers a save and raises LoadLevel
 * again. The state lives in reactive objects reached through Ctx, so they must outlive this
 * object.
 */
#include "game/GamePM.h"

#include "content/ContentProvider.h"
#include <limits>

namespace Tidewren {
namespace {

constexpr ResourceType Animals[] = {ResourceType::Cow, ResourceType::Fox,   ResourceType::Rabbit,
                                    ResourceType::Chicken, ResourceType::Pig, ResourceType::Dog,
                                    ResourceType::Cat, ResourceType::Panda, ResourceType::Coala};

// Adds one without passing the largest 32-bit value.
std::int32_t Next(std::int32_t value) {
    // The test comes before the addition because signed overflow is undefined: 2147483647 stays as
    // it is.
    return value == std::numeric_limits<std::int32_t>::max() ? value : value + 1;
}

}  // namespace

GamePM::GamePM(Ctx ctx) : _ctx(std::move(ctx)) {
    AddForDisposal(_ctx.OnLevelCompleted->Subscribe([this] { OnLevelCompleted(); }));
    AddForDisposal(_ctx.CollectSaveData->SubscribeWithSkip(
        [this](const std::shared_ptr<Tidewren::GameSaveData>& record) { CollectSaveData(*record); }));
    SetInitialResources();
    // StartAt wins over the record, and with it the starting amounts stay untouched.
    if (_ctx.StartAt) {
        _ctx.LevelIndex->SetValue(_ctx.StartAt->LevelIndex);
        _ctx.LevelCount->SetValue(_ctx.StartAt->LevelCount);
    } else if (_ctx.GameSaveData) {
        ParseGameSaveData(*_ctx.GameSaveData);
    }
    // Comes last, because it reads the LevelIndex set above.
    LoadInitialLevel();
}

void GamePM::SetInitialResources() {
    auto& amounts = *_ctx.ResourcesAmount;
    amounts.Set(ResourceType::Coin, _ctx.Content->PlayerData.Player.StartCoinsAmount);
    for (ResourceType type : {ResourceType::Block, ResourceType::Crystal, ResourceType::Cow, ResourceType::Fox,
                              ResourceType::Rabbit, ResourceType::Chicken, ResourceType::Pig, ResourceType::Dog,
                              ResourceType::Cat, ResourceType::Panda, ResourceType::Coala, ResourceType::Apple,
                              ResourceType::Pumpkin, ResourceType::Berry, ResourceType::Orange}) {
        amounts.Set(type, 0);
    }
}

void GamePM::ParseGameSaveData(const Tidewren::GameSaveData& record) {
    _ctx.LevelIndex->SetValue(record.LevelIndex);
    _ctx.LevelCount->SetValue(record.LevelCount);
    if (!record.ResourcesAmount) return;
    // Overwrites only the types the record lists; the others keep the amounts from
    // SetInitialResources.
    for (const auto& [type, amount] : *record.ResourcesAmount) _ctx.ResourcesAmount->Set(type, amount);
}

std::size_t GamePM::ChainPosition(std::int32_t levelIndex, std::size_t chainLength) {
    if (chainLength == 0) return 0;
    const auto n = static_cast<std::int64_t>(chainLength);
    // The second modulo folds negatives into range: for 5 levels, index -1 gives -1, then 4, then
    // 4, and index 7 gives 2, 7, 2.
    return static_cast<std::size_t>(((static_cast<std::int64_t>(levelIndex) % n) + n) % n);
}

void GamePM::Load(std::size_t position, bool initialLevelLoading) {
    const auto& chain = _ctx.Content->LevelDataChain;
    if (chain.empty()) {
        _ctx.Services->Log->Error("the level chain is empty: no level to load");
        return;
    }
    _ctx.LoadLevel->Invoke(&chain[position], initialLevelLoading);
}

void GamePM::LoadInitialLevel() {
    Load(ChainPosition(_ctx.LevelIndex->Value(), _ctx.Content->LevelDataChain.size()), true);
}

void GamePM::OnLevelCompleted() {
    // Runs before LoadNextLevel, which triggers the save, so the saved amounts hold no animals.
    DeleteAllAnimals();
    LoadNextLevel();
}

void GamePM::DeleteAllAnimals() {
    for (ResourceType animal : Animals) _ctx.ResourcesAmount->Set(animal, 0);
}

void GamePM::LoadNextLevel() {
    _ctx.Services->Log->Info("Load next level...");
    _ctx.LevelIndex->SetValue(Next(_ctx.LevelIndex->Value()));
    const std::size_t position = ChainPosition(_ctx.LevelIndex->Value(), _ctx.Content->LevelDataChain.size());
    // The index keeps growing while the position wraps: with 5 levels, index 5 is position 0, and
    // coins restart too.
    if (position == 0) SetInitialResources();
    // CollectSaveData reads the live values, so index and amounts must be final by now.
    _ctx.SaveGameTrigger->Invoke();
    Load(position, false);
}

void GamePM::CollectSaveData(Tidewren::GameSaveData& record) {
    record.Version = _ctx.AppVersion;
    record.LevelIndex = _ctx.LevelIndex->Value();
    record.LevelCount = _ctx.LevelCount->Value();
    // emplace drops a list already in the record, so collecting twice leaves no duplicates.
    auto& amounts = record.ResourcesAmount.emplace();
    amounts.reserve(_ctx.ResourcesAmount->Items().size());
    for (const auto& [type, amount] : _ctx.ResourcesAmount->Items()) amounts.emplace_back(type, amount);
}

}  // namespace Tidewren
