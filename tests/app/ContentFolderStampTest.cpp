/*
 * Checks the stamp that tells whether a content folder has changed since it was last looked at. A
 * small folder is rebuilt with fixed file times before every edit, stamped, edited and stamped
 * again. The stamp must be equal for equal folders, differ after an edit, and be absent for a
 * folder that is not there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/ContentFolderStamp.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Each edit an editor or a designer makes changes the stamp; looking again
// at an untouched folder does not. Times are set, not waited for.
TEST(ContentFolderStampTest, EveryEditChangesTheStampAndNothingElseDoes) {
    const fs::path folder = Testing::FreshTestFolder("stamp");
    // Removes everything and writes it again, then sets both times by hand, as writing would leave
    // the current time and no two rebuilds would match.
    const auto fresh = [&] {
        fs::remove_all(folder);
        Write(folder / "catalog.json", "{}");
        Write(folder / "levels" / "level1.json", "{\"zones\": []}");
        const auto fixed = fs::file_time_type(std::chrono::seconds(1'700'000'000));
        fs::last_write_time(folder / "catalog.json", fixed);
        fs::last_write_time(folder / "levels" / "level1.json", fixed);
    };
    struct Case {
        const char* Name;
        std::function<void()> Edit;
    };
    // The second edit moves only the time, by one second, and the renamed file keeps its size and
    // time, so the stamp must notice times and names, not sizes alone.
    const Case edits[] = {
        {"a byte more", [&] { Write(folder / "levels" / "level1.json", "{\"zones\": [] }"); }},
        {"same size, saved later",
         [&] {
             fs::last_write_time(folder / "catalog.json",
                                 fs::file_time_type(std::chrono::seconds(1'700'000'001)));
         }},
        {"a file added", [&] { Write(folder / "levels" / "level2.json", "{}"); }},
        {"a file removed", [&] { fs::remove(folder / "catalog.json"); }},
        {"a file renamed",
         [&] { fs::rename(folder / "levels" / "level1.json", folder / "levels" / "level9.json"); }},
    };
    fresh();
    const auto original = Heapfield::StampContentFolder(folder);
    ASSERT_TRUE(original);
    for (const Case& edit : edits) {
        fresh();
        // Shows that a rebuilt folder gives the original stamp, so the difference found next is
        // the edit's doing.
        ASSERT_EQ(Heapfield::StampContentFolder(folder), original) << edit.Name << ": an untouched folder";
        edit.Edit();
        EXPECT_NE(Heapfield::StampContentFolder(folder), original) << edit.Name;
    }
    EXPECT_FALSE(Heapfield::StampContentFolder(folder / "missing"));
}

}  // namespace
