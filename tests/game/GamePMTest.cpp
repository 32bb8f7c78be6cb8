/*
 * Tests GamePM alone, with plain reactive members standing in for the game entity around it.
 * GamePM reads the save record, the chosen start and the catalog, fills the resources and level
 * index, and asks for a level through an event; a completed level makes it raise the index,
 * trigger a save and load the next one. GameState turns the load and save signals into one list of
 * strings, so the tests can check their order as well as their content. All of it runs
 * synchronously, without a loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/ContentProvider.h"
#include "framework/EngineServices.h"
#include "engine/core/CaptureLog.h"
#include "game/GamePM.h"
#include "content/ResourceTypeNames.h"

namespace {

using Tidewren::GameSaveData;
using Tidewren::ResourceType;

// The game entity's members around GamePM, with a log of what happens in order.
struct GameState {
    // The order matters: GamePM asks for the first level while it is being constructed, so the
    // content must be filled and both listeners attached before pm is made, or the first load
    // would go unrecorded.
    explicit GameState(std::size_t chainLength, std::shared_ptr<const GameSaveData> record = nullptr,
                       std::optional<Tidewren::ChainStart> startAt = std::nullopt) {
        content.PlayerData.Player.StartCoinsAmount = 30;
        content.LevelDataChain.resize(chainLength);
        // Skips the replay, since the event holds no level yet and a null pointer has no position
        // in the chain.
        loads = loadLevel.SubscribeWithSkip([this](const Tidewren::LevelConfigData* const& level, const bool& initial) {
            // The event carries a pointer into LevelDataChain, so the distance from its start is
            // the position. The vector must not be resized once GamePM exists.
            const auto position = static_cast<std::size_t>(level - content.LevelDataChain.data());
            events.push_back("load " + std::to_string(position) + (initial ? " initial" : ""));
        });
        // Plays the part of the saver: it hands out an empty record, lets GamePM fill it through
        // the collect event, and notes the index the save would have held at that moment.
        saves = saveTrigger.Subscribe([this] {
            auto collected = std::make_shared<GameSaveData>();
            collect.Invoke(collected);
            events.push_back("save index " + std::to_string(collected->LevelIndex));
        });
        pm = std::make_unique<Tidewren::GamePM>(Tidewren::GamePM::Ctx{.SaveGameTrigger = &saveTrigger,
                                                                 .OnLevelCompleted = &levelCompleted,
                                                                 .CollectSaveData = &collect,
                                                                 .ResourcesAmount = &resources,
                                                                 .LoadLevel = &loadLevel,
                                                                 .Content = &content,
                                                                 .LevelIndex = &levelIndex,
                                                                 .LevelCount = &levelCount,
                                                                 .GameSaveData = std::move(record),
                                                                 .AppVersion = "0.3.2",
                                                                 .StartAt = startAt,
                                                                 .Services = &services});
    }
    ~GameState() { pm->Dispose(); }

    // Get's result is dereferenced unchecked, so the type must already have an entry; GamePM
    // writes one for each type at the start.
    std::int32_t Amount(ResourceType type) const { return *resources.Get(type); }

    Engine::CaptureLog log;
    Tidewren::Tools::EngineServices services{.Log = &log};
    Tidewren::ContentProvider content;
    Tidewren::Tools::ReactiveTrigger levelCompleted;
    Tidewren::Tools::ReactiveEvent<const Tidewren::LevelConfigData*, bool> loadLevel;
    Engine::ReactiveProperty<std::int32_t> levelIndex{0};
    Tidewren::Tools::ReactiveEvent<std::shared_ptr<GameSaveData>> collect;
    Engine::ReactiveDictionary<ResourceType, std::int32_t> resources;
    Engine::ReactiveProperty<std::int32_t> levelCount{0};
    Tidewren::Tools::ReactiveTrigger saveTrigger;
    std::vector<std::string> events;
    Engine::Subscription loads, saves;
    // Last member, so it is destroyed before the properties and events its Ctx points to.
    std::unique_ptr<Tidewren::GamePM> pm;
};

TEST(GamePMTest, StartsFromTheSaveOrTheCatalog) {
    struct Case {
        const char* Name;
        std::shared_ptr<GameSaveData> Record;
        std::size_t Chain;
        std::string Load;
        std::int32_t Coins, Blocks;
    };
    auto withIndex = [](std::int32_t index, std::optional<std::vector<std::pair<ResourceType, std::int32_t>>> amounts) {
        auto record = std::make_shared<GameSaveData>();
        record->LevelIndex = index;
        record->LevelCount = 11;
        record->ResourcesAmount = std::move(amounts);
        return record;
    };
    // The position is the index modulo the chain length, made non-negative: 7 on a chain of 5
    // gives 2, and -1 gives 4. A resource absent from the record falls back to its starting
    // amount, so the table with only Block still yields 30 coins.
    const Case cases[] = {
        {"no save", nullptr, 5, "load 0 initial", 30, 0},
        {"index 7 on a chain of 5", withIndex(7, {{{ResourceType::Block, 4}}}), 5, "load 2 initial", 30, 4},
        {"null resource table", withIndex(3, std::nullopt), 5, "load 3 initial", 30, 0},
        {"negative index", withIndex(-1, std::nullopt), 5, "load 4 initial", 30, 0},
    };
    for (const auto& c : cases) {
        GameState game(c.Chain, c.Record);
        EXPECT_EQ(game.events, (std::vector<std::string>{c.Load})) << c.Name;
        EXPECT_EQ(game.Amount(ResourceType::Coin), c.Coins) << c.Name;
        EXPECT_EQ(game.Amount(ResourceType::Block), c.Blocks) << c.Name;
        if (c.Record) {
            // GamePM takes over the stored count as it is and does not add this start to it.
            EXPECT_EQ(game.levelCount.Value(), 11) << c.Name;
        }
    }
}

// A chosen start (a designer's --level, a level rebuilt from edited
// content) is where the game begins whatever the save says, with the start
// purse a fresh game has and nothing of the save's amounts; from there the
// chain goes on as it always does.
TEST(GamePMTest, AChosenStartWinsOverTheSave) {
    struct Case {
        const char* Name;
        std::shared_ptr<GameSaveData> Record;
        Tidewren::ChainStart StartAt;
        std::string Load;
        std::string Next;
    };
    auto saved = std::make_shared<GameSaveData>();
    saved->LevelIndex = 1;
    saved->LevelCount = 9;
    saved->ResourcesAmount = {{ResourceType::Coin, 500}, {ResourceType::Block, 4}};
    // Next is the position of the index plus one: 4 + 1 = 5 wraps to 0, and 7 + 1 = 8 gives 3. In
    // the last case index and count differ, which shows that each is taken from the start on its
    // own.
    const Case cases[] = {
        {"no save, third level", nullptr, {.LevelIndex = 2, .LevelCount = 2}, "load 2 initial", "load 3"},
        {"over a save elsewhere", saved, {.LevelIndex = 2, .LevelCount = 2}, "load 2 initial", "load 3"},
        {"last level, then the chain starts over", saved, {.LevelIndex = 4, .LevelCount = 4}, "load 4 initial",
         "load 0"},
        {"a rebuilt level past the chain's first round", saved, {.LevelIndex = 7, .LevelCount = 6}, "load 2 initial",
         "load 3"},
    };
    for (const auto& c : cases) {
        GameState game(5, c.Record, c.StartAt);
        EXPECT_EQ(game.events, (std::vector<std::string>{c.Load})) << c.Name;
        // The property keeps the unwrapped index, 7 and not 2, because only the choice of level
        // data wraps.
        EXPECT_EQ(game.levelIndex.Value(), c.StartAt.LevelIndex) << c.Name;
        EXPECT_EQ(game.levelCount.Value(), c.StartAt.LevelCount) << c.Name;
        EXPECT_EQ(game.Amount(ResourceType::Coin), 30) << c.Name;
        EXPECT_EQ(game.Amount(ResourceType::Block), 0) << c.Name;
        // Adds exactly two events, the save and then the load. The save already carries the raised
        // index, so a restart would continue with the next level.
        game.levelCompleted.Invoke();
        ASSERT_EQ(game.events.size(), 3u) << c.Name;
        EXPECT_EQ(game.events[1], "save index " + std::to_string(c.StartAt.LevelIndex + 1)) << c.Name;
        EXPECT_EQ(game.events[2], c.Next) << c.Name;
    }
}

TEST(GamePMTest, StartingResourcesAreWrittenInTheirOrder) {
    GameState game(1);
    std::vector<std::string> names;
    // Items() yields the entries in the order they were written, so a change in GamePM's order of
    // writing shows up here.
    for (const auto& [type, amount] : game.resources.Items()) names.emplace_back(Tidewren::ResourceTypeName(type));
    EXPECT_EQ(names, (std::vector<std::string>{"Coin", "Block", "Crystal", "Cow", "Fox", "Rabbit", "Chicken", "Pig",
                                               "Dog", "Cat", "Panda", "Coala", "Apple", "Pumpkin", "Berry", "Orange"}));
}

TEST(GamePMTest, LevelChangeRunsInsideOneDispatchInItsOrder) {
    struct Case {
        std::size_t Chain;
        std::int32_t StartIndex;
        std::vector<std::string> Events;
        bool Reset;  // the chain starts over
    };
    // The chain starts over when the raised index is a multiple of its length: 2 + 1 = 3 on a
    // chain of 3 does, 0 + 1 = 1 does not. On a chain of one, each level change is a restart.
    const Case cases[] = {
        {3, 0, {"load 0 initial", "save index 1", "load 1"}, false},
        {3, 2, {"load 2 initial", "save index 3", "load 0"}, true},
        {1, 0, {"load 0 initial", "save index 1", "load 0"}, true},
    };
    for (const auto& c : cases) {
        auto record = std::make_shared<GameSaveData>();
        record->LevelIndex = c.StartIndex;
        GameState game(c.Chain, record);
        // Cow and Coala are the first and last animals in the resource order, so both ends of that
        // run are covered. The 9 differs from every starting amount, which makes a kept value
        // distinguishable from a reset one.
        for (ResourceType type : {ResourceType::Coin, ResourceType::Block, ResourceType::Crystal, ResourceType::Cow,
                                  ResourceType::Coala, ResourceType::Apple}) {
            game.resources.Set(type, 9);
        }
        game.levelCompleted.Invoke();
        EXPECT_EQ(game.events, c.Events) << "chain of " << c.Chain;
        EXPECT_EQ(game.levelIndex.Value(), c.StartIndex + 1);
        EXPECT_EQ(game.Amount(ResourceType::Cow), 0) << "animals never pass to the next level";
        EXPECT_EQ(game.Amount(ResourceType::Coala), 0);
        // A restart of the chain brings back the starting purse, 30 coins and nothing else, while
        // an ordinary change carries everything but the animals over.
        EXPECT_EQ(game.Amount(ResourceType::Coin), c.Reset ? 30 : 9);
        EXPECT_EQ(game.Amount(ResourceType::Block), c.Reset ? 0 : 9);
        EXPECT_EQ(game.Amount(ResourceType::Crystal), c.Reset ? 0 : 9);
        EXPECT_EQ(game.Amount(ResourceType::Apple), c.Reset ? 0 : 9);
        EXPECT_EQ(game.log.Count(Engine::LogLevel::Info, "Load next level..."), 1);
    }
}

TEST(GamePMTest, CollectsVersionIndexCountAndEveryResource) {
    GameState game(2);
    // Set after construction, so collecting must read the live property and not a value remembered
    // from the start.
    game.levelCount.SetValue(4);
    auto record = std::make_shared<GameSaveData>();
    game.collect.Invoke(record);
    EXPECT_EQ(record->Version, "0.3.2");
    EXPECT_EQ(record->LevelIndex, 0);
    EXPECT_EQ(record->LevelCount, 4);
    ASSERT_TRUE(record->ResourcesAmount);
    // Resources with an amount of zero are collected too, not only the ones the player holds.
    EXPECT_EQ(record->ResourcesAmount->size(), 16u);
    EXPECT_EQ(record->ResourcesAmount->front(), (std::pair<ResourceType, std::int32_t>{ResourceType::Coin, 30}));
}

TEST(GamePMTest, ChainPositionNeverGoesNegativeOrDividesByZero) {
    EXPECT_EQ(Tidewren::GamePM::ChainPosition(7, 5), 2u);
    EXPECT_EQ(Tidewren::GamePM::ChainPosition(-1, 5), 4u);
    // The smallest value cannot be negated in 32 bits, so the sign must be dealt with after the
    // remainder: -2147483648 % 3 is -2, and adding 3 gives 1.
    EXPECT_EQ(Tidewren::GamePM::ChainPosition(std::numeric_limits<std::int32_t>::min(), 3), 1u);
    // An empty chain gives 0, which is not a usable position. The caller has to check for
    // emptiness first, as the game below does by logging an error and loading nothing.
    EXPECT_EQ(Tidewren::GamePM::ChainPosition(5, 0), 0u);
    GameState empty(0);
    EXPECT_TRUE(empty.events.empty());
    EXPECT_EQ(empty.log.Count(Engine::LogLevel::Error, "the level chain is empty"), 1);
}

TEST(GamePMTest, LevelIndexStopsAtTheLargestValue) {
    auto record = std::make_shared<GameSaveData>();
    // One more would overflow a signed integer, which is undefined behaviour, so the index has to
    // stay where it is.
    record->LevelIndex = std::numeric_limits<std::int32_t>::max();
    GameState game(3, record);
    game.levelCompleted.Invoke();
    EXPECT_EQ(game.levelIndex.Value(), std::numeric_limits<std::int32_t>::max());
}

}  // namespace
