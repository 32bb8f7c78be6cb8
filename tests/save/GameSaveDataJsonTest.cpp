/*
 * Pins down the exact JSON text of the game's record and what reading it back accepts. ToSaveJson
 * builds a JSON tree, FromSaveJson fills a record from one, and WriteSaveText writes the text
 * straight into a string. Reading has three outcomes: a missing member keeps its default, a bad
 * entry in a table is skipped with a warning, and a member of the wrong kind or range rejects the
 * whole record. The later tests hold the direct writer to the tree's output and to reusing its
 * string.
 */
#include <gtest/gtest.h>

#include "engine/core/CaptureLog.h"
#include "save/GameSaveDataJson.h"
#include "support/AllocationCounter.h"

namespace {

using Tidewren::GameSaveData;
using Tidewren::ResourceType;

// Starts from a default record, so whatever the text leaves out shows its default. Errors from the
// JSON parser and from FromSaveJson both pass through to the caller.
GameSaveData Parse(const std::string& text, Engine::CaptureLog& log) {
    GameSaveData record;
    Tidewren::FromSaveJson(nlohmann::ordered_json::parse(text), record, log);
    return record;
}

TEST(GameSaveDataJsonTest, EmptyRecordWritesNulls) {
    GameSaveData record;
    record.Version = "0.3.2";
    record.LevelIndex = 1;
    record.LevelCount = 2;
    record.ResourcesAmount = {{{ResourceType::Coin, 10}, {ResourceType::Block, 0}}};
    EXPECT_EQ(Tidewren::ToSaveJson(record).dump(),
              R"({"Version":"0.3.2","LevelIndex":1,"LevelCount":2,"ResourcesAmount":{"Coin":10,"Block":0},)"
              R"("UnlockedZonesIDs":null,"FarmSaveDatas":null,"Ads":null})");
    // An optional part that was never set is written as null, not left out, so the file has the
    // same seven members whatever the record holds.
    EXPECT_EQ(Tidewren::ToSaveJson(GameSaveData{}).dump(),
              R"({"Version":null,"LevelIndex":0,"LevelCount":0,"ResourcesAmount":null,"UnlockedZonesIDs":null,)"
              R"("FarmSaveDatas":null,"Ads":null})");
}

TEST(GameSaveDataJsonTest, FullRecordIsByteExactAndRoundTrips) {
    GameSaveData record;
    record.Version = "0.3.2";
    record.LevelIndex = 6;
    record.LevelCount = 9;
    // Every resource in the order the game first writes them.
    const ResourceType order[] = {ResourceType::Coin,    ResourceType::Block,  ResourceType::Crystal, ResourceType::Cow,
                                  ResourceType::Fox,     ResourceType::Rabbit, ResourceType::Chicken, ResourceType::Pig,
                                  ResourceType::Dog,     ResourceType::Cat,    ResourceType::Panda,   ResourceType::Coala,
                                  ResourceType::Apple,   ResourceType::Pumpkin, ResourceType::Berry,  ResourceType::Orange};
    auto& amounts = record.ResourcesAmount.emplace();
    int n = 0;
    // Gives each resource its own amount, 0, 3, 6 and so on up to 15 * 3 = 45 for the sixteenth,
    // so two swapped entries would show in the text.
    for (ResourceType type : order) amounts.emplace_back(type, n++ * 3);
    record.UnlockedZonesIDs = std::vector<std::uint64_t>{485504266, 12};
    // The map sorts its keys as numbers, so 7 is written first although it is given second. The
    // zone ids are a list and keep the order given, 485504266 before 12.
    record.FarmSaveDatas = std::map<std::uint64_t, Tidewren::FarmSaveData>{{18446744073709551000ull, {true, 4}}, {7, {false, 0}}};
    record.Ads = Tidewren::AdsSaveData{true};
    const std::string expected =
        R"({"Version":"0.3.2","LevelIndex":6,"LevelCount":9,"ResourcesAmount":{"Coin":0,"Block":3,"Crystal":6,)"
        R"("Cow":9,"Fox":12,"Rabbit":15,"Chicken":18,"Pig":21,"Dog":24,"Cat":27,"Panda":30,"Coala":33,"Apple":36,)"
        R"("Pumpkin":39,"Berry":42,"Orange":45},"UnlockedZonesIDs":[485504266,12],"FarmSaveDatas":{"7":{"Built":false,)"
        R"("CollectedAnimalsAmount":0},"18446744073709551000":{"Built":true,"CollectedAnimalsAmount":4}},)"
        R"("Ads":{"FirstInterstitialMilestoneWasPassed":true}})";
    EXPECT_EQ(Tidewren::ToSaveJson(record).dump(), expected);
    Engine::CaptureLog log;
    EXPECT_EQ(Parse(expected, log), record);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(GameSaveDataJsonTest, MissingMembersKeepDefaultsAndExtraOnesAreIgnored) {
    Engine::CaptureLog log;
    // The empty Ads object differs from a missing one: the part is present afterwards, with its
    // flag at the default of false, while Version and ResourcesAmount stay unset.
    const GameSaveData record = Parse(R"({"LevelIndex":3,"Extra":{"a":1},"Ads":{}})", log);
    EXPECT_EQ(record.LevelIndex, 3);
    EXPECT_EQ(record.LevelCount, 0);
    EXPECT_FALSE(record.Version);
    EXPECT_FALSE(record.ResourcesAmount);
    ASSERT_TRUE(record.Ads);
    EXPECT_FALSE(record.Ads->FirstInterstitialMilestoneWasPassed);
}

TEST(GameSaveDataJsonTest, BadEntriesAreSkippedWithAWarning) {
    Engine::CaptureLog log;
    // Five entries are good or bad on their own. Coin and farm 12 stay; Gold has no resource type,
    // Block is below zero, and neither x1 nor -4 is an unsigned number. That makes four warnings,
    // two of them with the same wording, and no exception.
    const GameSaveData record = Parse(
        R"({"ResourcesAmount":{"Coin":5,"Gold":3,"Block":-2},"FarmSaveDatas":{"12":{"Built":true},"x1":{},"-4":{}}})", log);
    EXPECT_EQ(record.ResourcesAmount, (std::vector<std::pair<ResourceType, std::int32_t>>{{ResourceType::Coin, 5}}));
    ASSERT_TRUE(record.FarmSaveDatas);
    EXPECT_EQ(record.FarmSaveDatas->size(), 1u);
    EXPECT_TRUE(record.FarmSaveDatas->at(12).Built);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "unknown resource \"Gold\""), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "negative amount of Block"), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "not an unsigned number"), 2);
}

TEST(GameSaveDataJsonTest, DamagedMembersRejectTheRecord) {
    struct Case {
        const char* Json;
        const char* Message;
    };
    // Each text has one fault, and the message has to name the member with its full path; list
    // positions count from zero, so -3 is UnlockedZonesIDs[1]. 2147483648 is one above the largest
    // 32-bit signed value. A level index below zero rejects the record, unlike the negative
    // resource amount above, which costs only its own entry.
    const Case cases[] = {
        {R"([1,2])", "does not hold an object"},
        {R"({"Version":5})", "Version is not a string"},
        {R"({"LevelIndex":-1})", "LevelIndex is outside 0..2147483647"},
        {R"({"LevelIndex":2147483648})", "LevelIndex is outside 0..2147483647"},
        {R"({"LevelCount":1.5})", "LevelCount is not an integer"},
        {R"({"LevelCount":"3"})", "LevelCount is not an integer"},
        {R"({"ResourcesAmount":[1]})", "ResourcesAmount is not an object"},
        {R"({"ResourcesAmount":{"Coin":2.5}})", "ResourcesAmount.Coin is not an integer"},
        {R"({"ResourcesAmount":{"Coin":3000000000}})", "ResourcesAmount.Coin is beyond 2147483647"},
        {R"({"UnlockedZonesIDs":{"a":1}})", "UnlockedZonesIDs is not an array"},
        {R"({"UnlockedZonesIDs":[1,-3]})", "UnlockedZonesIDs[1] is not an unsigned integer"},
        {R"({"FarmSaveDatas":{"5":{"Built":1}}})", "FarmSaveDatas.5.Built is not true or false"},
        {R"({"FarmSaveDatas":{"5":{"CollectedAnimalsAmount":-1}}})", "FarmSaveDatas.5.CollectedAnimalsAmount is outside"},
        {R"({"Ads":true})", "Ads is not an object"},
    };
    for (const auto& c : cases) {
        Engine::CaptureLog log;
        try {
            Parse(c.Json, log);
            // Reached only if Parse returned. An exception of another type is not caught below and
            // fails the test as well.
            ADD_FAILURE() << "accepted " << c.Json;
        } catch (const Tidewren::SaveDamagedError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
        }
    }
}

}  // namespace

namespace {

// The text the store writes straight from the record is the JSON tree's,
// byte for byte, whatever the record holds, and a version the tree cannot
// write fails alike.
TEST(GameSaveDataJsonTest, TheWrittenTextIsTheTreesDumpForEveryKindOfRecord) {
    using Farms = std::map<std::uint64_t, Tidewren::FarmSaveData>;
    GameSaveData full;
    full.Version = "0.3.2";
    full.LevelIndex = 2147483647;
    full.LevelCount = 7;
    full.ResourcesAmount = {{{ResourceType::Coin, -3}, {ResourceType::Block, 0}, {ResourceType::Crystal, 2147483647}}};
    full.UnlockedZonesIDs = {{110001, 0, 18446744073709551615u}};
    full.FarmSaveDatas = Farms{{7, {.Built = true, .CollectedAnimalsAmount = 12}}, {110003, {}}};
    full.Ads = Tidewren::AdsSaveData{.FirstInterstitialMilestoneWasPassed = true};
    // Parts that are present but empty have to come out as {} or [], where unset ones come out as
    // null.
    GameSaveData empties;
    empties.ResourcesAmount.emplace();
    empties.UnlockedZonesIDs.emplace();
    empties.FarmSaveDatas.emplace();
    empties.Ads.emplace();
    GameSaveData twice;  // one resource given twice: its first place, its last amount
    twice.ResourcesAmount = {{{ResourceType::Coin, 1}, {ResourceType::Block, 2}, {ResourceType::Coin, 3}}};
    struct Case {
        const char* Name;
        GameSaveData Record;
    };
    std::vector<Case> cases{{"empty", GameSaveData{}}, {"full", full}, {"empty parts", empties}, {"twice", twice}};
    // Covers quotes, backslashes, control characters and UTF-8 sequences of two, three and four
    // bytes. The last literal is split because a hex escape takes in every hex digit that follows:
    // without the break, the a of "ap" and the f of "field" would become part of the escapes
    // before them.
    for (const char* version : {"", "with \"quotes\" and \\ and /", "tab\there\nnewline\x01\x1f\x7f",
                                "h\xc3\xa9" "ap\xe2\x80\x94" "field \xf0\x9f\x90\x84"}) {
        GameSaveData record = full;
        record.Version = version;
        cases.push_back({version, record});
    }
    std::string text = "left over from an earlier save, to be replaced";
    // The same string serves all the cases, longer and shorter in turn, so a writer that appended
    // or left an old tail would fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Tidewren::WriteSaveText(c.Record, text);
        EXPECT_EQ(text, Tidewren::ToSaveJson(c.Record).dump() + "\n");
    }
    GameSaveData broken = full;
    // A three-byte UTF-8 sequence without its last byte. The JSON library refuses to dump invalid
    // UTF-8 and throws type_error, and the direct writer has to throw the same type.
    broken.Version = "cut \xe2\x80";
    EXPECT_THROW(Tidewren::ToSaveJson(broken).dump(), nlohmann::json::type_error);
    EXPECT_THROW(Tidewren::WriteSaveText(broken, text), nlohmann::json::type_error);
}

// A store writes every save into the text it kept from the last one.
TEST(GameSaveDataJsonTest, WritingIntoTheLastSavesTextAllocatesNothing) {
    GameSaveData record;
    record.Version = "0.3.2";
    record.ResourcesAmount = {{{ResourceType::Coin, 10}, {ResourceType::Block, 3}}};
    record.UnlockedZonesIDs = {{110001, 110002}};
    record.FarmSaveDatas = std::map<std::uint64_t, Tidewren::FarmSaveData>{{204001, {.Built = true}}};
    std::string text;
    Tidewren::WriteSaveText(record, text);
    const std::string first = text;
    // The new text fits into the room the string already has: the level goes from 0 to 3 and Coin
    // from 10 to 9, which makes it one byte shorter. A longer record could need a larger buffer.
    // The counter is created after these changes and after the copy in first, so only the write
    // itself is counted.
    record.LevelIndex = 3;
    (*record.ResourcesAmount)[0].second = 9;
    Testing::AllocationCounter counter;
    Tidewren::WriteSaveText(record, text);
    EXPECT_EQ(counter.Count(), 0u);
    // Guards against a write that allocates nothing because it did nothing.
    EXPECT_NE(text, first);
}

}  // namespace
