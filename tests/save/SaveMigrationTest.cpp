/*
 * Runs SaveMigration over a table of stored and running versions and checks what it leaves in the
 * record, the log and the error text. For each row RecordAt builds a record, a copy is kept, the
 * record is migrated in place, and the result is compared with the row and the copy. The rows show
 * two steps, from no version to 0.2.10 and from 0.2.8 to 0.3.2, and nothing leads on from 0.2.10
 * or 9.9.9.
 */
#include <gtest/gtest.h>

#include "engine/core/CaptureLog.h"
#include "save/SaveMigration.h"

namespace {

using Tidewren::GameSaveData;

// Fills the other fields with recognisable contents, so that a step which cleared or replaced one
// of them shows up in the comparisons.
GameSaveData RecordAt(std::optional<std::string> version) {
    GameSaveData record;
    record.Version = std::move(version);
    record.LevelIndex = 3;
    record.LevelCount = 7;
    record.ResourcesAmount = {{{Tidewren::ResourceType::Coin, 50}}};
    record.UnlockedZonesIDs = std::vector<std::uint64_t>{11, 12};
    record.FarmSaveDatas = std::map<std::uint64_t, Tidewren::FarmSaveData>{{5, {true, 2}}};
    record.Ads = Tidewren::AdsSaveData{true};
    return record;
}

TEST(SaveMigrationTest, FollowsTheTableStepByStep) {
    struct Case {
        const char* Name;
        std::optional<std::string> Stored;
        std::string Running;
        std::string Final;  // the version the record ends at
        std::vector<std::string> Logged;
        const char* Error;  // null: migration succeeds
    };
    // A failed run can still have moved the record. With 0.2.8 under 0.4.0 the step to 0.3.2 is
    // taken and logged, no further step is found, and the error names both the start and the
    // version reached.
    const Case cases[] = {
        {"current version", "0.3.2", "0.3.2", "0.3.2", {}, nullptr},
        {"no version under 0.2.10", std::nullopt, "0.2.10", "0.2.10",
         {"Save data was migrated from version null to version 0.2.10"}, nullptr},
        {"empty version under 0.2.10", "", "0.2.10", "0.2.10",
         {"Save data was migrated from version null to version 0.2.10"}, nullptr},
        {"0.2.8 under 0.3.2", "0.2.8", "0.3.2", "0.3.2",
         {"Save data was migrated from version 0.2.8 to version 0.3.2"}, nullptr},
        {"0.2.8 under a later version", "0.2.8", "0.4.0", "0.3.2",
         {"Save data was migrated from version 0.2.8 to version 0.3.2"},
         "Migrator to version 0.4.0 has not been found (the save of version 0.2.8 was migrated as far as version 0.3.2)"},
        {"no version under 0.3.2", std::nullopt, "0.3.2", "0.2.10",
         {"Save data was migrated from version null to version 0.2.10"},
         "Migrator to version 0.3.2 has not been found (the save of version null was migrated as far as version "
         "0.2.10)"},
        {"unknown version", "9.9.9", "0.3.2", "9.9.9", {},
         "Migrator to version 0.3.2 has not been found (the save is of version 9.9.9)"},
    };
    for (const auto& c : cases) {
        Engine::CaptureLog log;
        Tidewren::SaveMigration migration(c.Running, log);
        GameSaveData record = RecordAt(c.Stored);
        // Migration works on the record itself, so the comparison needs a copy taken first.
        const GameSaveData before = record;
        if (c.Error) {
            try {
                migration.MigrateToCurrentVersion(record);
                ADD_FAILURE() << c.Name << ": no error";
            } catch (const Tidewren::SaveMigrationError& error) {
                EXPECT_STREQ(error.what(), c.Error) << c.Name;
            }
        } else {
            migration.MigrateToCurrentVersion(record);
        }
        // Checked after an error too: the steps taken before the throw are not rolled back.
        EXPECT_EQ(record.Version, c.Final) << c.Name;
        std::vector<std::string> logged;
        for (const auto& entry : log.Entries()) logged.push_back(entry.Message);
        EXPECT_EQ(logged, c.Logged) << c.Name;
        // Only the unlocked zones change, and only when a step ran.
        const bool stepped = !c.Logged.empty();
        // The expected value is an optional holding an empty list, so an absent list would not
        // match.
        EXPECT_EQ(record.UnlockedZonesIDs, stepped ? std::optional(std::vector<std::uint64_t>{}) : before.UnlockedZonesIDs)
            << c.Name;
        EXPECT_EQ(record.LevelIndex, before.LevelIndex);
        EXPECT_EQ(record.LevelCount, before.LevelCount);
        EXPECT_EQ(record.ResourcesAmount, before.ResourcesAmount);
        EXPECT_EQ(record.FarmSaveDatas, before.FarmSaveDatas);
        EXPECT_EQ(record.Ads, before.Ads);
    }
}

}  // namespace
