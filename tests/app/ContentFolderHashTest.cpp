/*
 * Checks the digest that stands for a content folder's files. ByteDigest is tried alone first,
 * since it must depend on the bytes and not on how they are split between calls. HashContentFiles
 * is then run on real folders opened with OpenContentFolder: its digest must follow file names and
 * bytes, ignore time stamps and empty folders, and be absent when the folder cannot be read whole.
 * Each test builds its files under a test folder of its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/ContentFiles.h"
#include "app/ContentFolderHash.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, since opening a stream does not. Binary mode keeps the bytes as
// given, and the temporary stream closes at the end of the statement, so the file is complete
// before anything hashes it.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(ContentFolderHashTest, TheSameBytesCutAnywayGiveTheSameDigest) {
    const std::string text = "catalog.json holds every tunable value; the levels hold the zones.";
    Heapfield::ByteDigest whole;
    whole.Add(text);
    // The text has 66 bytes, so the cuts run 0, 5, 10 up to 65: the first leaves the front piece
    // empty and the last leaves one byte for the back.
    for (std::size_t cut = 0; cut <= text.size(); cut += 5) {
        Heapfield::ByteDigest pieces;
        pieces.Add(std::string_view(text).substr(0, cut));
        // An empty piece in the middle must leave the digest as it is.
        pieces.Add("");
        pieces.Add(std::string_view(text).substr(cut));
        EXPECT_EQ(pieces.Value(), whole.Value()) << "cut at " << cut;
    }
    Heapfield::ByteDigest longer;
    longer.Add(text);
    // The length is given because a view made from "\0" alone would be empty and add nothing.
    longer.Add(std::string_view("\0", 1));
    EXPECT_NE(longer.Value(), whole.Value()) << "a zero byte more";
    // The count of bytes has to matter too: zeros added to a fresh digest must not leave it
    // looking untouched.
    EXPECT_NE(Heapfield::ByteDigest().Value(), [] {
        Heapfield::ByteDigest zero;
        zero.AddNumber(0);
        return zero.Value();
    }()) << "nothing and eight zero bytes";
}

// Each change to a small folder, made on a fresh copy, against the digest
// of the folder as it was.
TEST(ContentFolderHashTest, AnyChangeToTheFilesChangesTheDigestAndNothingElseDoes) {
    // Changes tells whether the digest is expected to differ after Change has run on the copy.
    struct Case {
        const char* What;
        std::function<void(const fs::path&)> Change;
        bool Changes;
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, false},
        {"a time stamp",
         [](const fs::path& root) {
             // Moves the time five hours back from what the file has, leaving its bytes alone.
             fs::last_write_time(root / "catalog.json",
                                 fs::last_write_time(root / "catalog.json") - std::chrono::hours(5));
         },
         false},
        {"the same bytes written again",
         [](const fs::path& root) { Write(root / "levels/level1.json", "{\"zones\":[]}"); }, false},
        {"one byte", [](const fs::path& root) { Write(root / "levels/level1.json", "{\"zones\":[ ]}"); },
         true},
        {"an empty file added", [](const fs::path& root) { Write(root / "levels/empty.json", ""); }, true},
        {"an empty folder added", [](const fs::path& root) { fs::create_directories(root / "images"); },
         false},
        {"a file removed", [](const fs::path& root) { fs::remove(root / "templates/heap.json"); }, true},
        {"a file renamed",
         [](const fs::path& root) {
             // Only the path differs here, so the digest has to take in names as well as contents.
             fs::rename(root / "templates/heap.json", root / "templates/heap2.json");
         },
         true},
        {"a file moved to another folder",
         [](const fs::path& root) { fs::rename(root / "templates/heap.json", root / "levels/heap.json"); },
         true},
        {"a byte moved from one file to the next",
         [](const fs::path& root) {
             // The two files go from "ab" and "c" to "a" and "bc". Joined together both read
             // "abc", so the digest changes only if it also marks where one file ends and the next
             // begins.
             Write(root / "templates/a.txt", "a");
             Write(root / "templates/b.txt", "bc");
         },
         true},
    };
    const fs::path base = Testing::FreshTestFolder("content-hash");
    const auto fill = [](const fs::path& root) {
        Write(root / "catalog.json", "{\"LevelDataChain\":[\"levels/level1.json\"]}");
        Write(root / "levels/level1.json", "{\"zones\":[]}");
        Write(root / "templates/heap.json", "{\"name\":\"Heap\"}");
        Write(root / "templates/a.txt", "ab");
        Write(root / "templates/b.txt", "c");
    };
    fill(base / "original");
    // The original and the copies lie at different paths, so the case that changes nothing also
    // shows that the root's own path stays out of the digest.
    const auto original = Heapfield::HashContentFiles(*Engine::OpenContentFolder(base / "original"));
    ASSERT_TRUE(original.has_value());
    for (const Case& c : cases) {
        const fs::path copy = base / "copy";
        // Clears what the last case did, including files it added or renamed, which fill would not
        // remove. On the first pass there is no copy yet, and remove_all accepts that.
        fs::remove_all(copy);
        fill(copy);
        c.Change(copy);
        const auto changed = Heapfield::HashContentFiles(*Engine::OpenContentFolder(copy));
        ASSERT_TRUE(changed.has_value()) << c.What;
        // Compares two booleans, so one line checks both the cases that must change the digest and
        // those that must not.
        EXPECT_EQ(*changed != *original, c.Changes) << c.What;
    }
}

TEST(ContentFolderHashTest, AFolderItCannotVouchForHasNoDigest) {
    const fs::path base = Testing::FreshTestFolder("content-hash-none");
    // Opening a missing folder still gives something to hash; the refusal comes from the hashing.
    EXPECT_FALSE(Heapfield::HashContentFiles(*Engine::OpenContentFolder(base / "missing")).has_value()) << "no folder";
    Write(base / "big/huge.bin", "");
    // The file is made empty first because resize_file needs it to exist; growing it to 17 MiB
    // then spares the test from writing that many bytes itself.
    fs::resize_file(base / "big/huge.bin", 17 * 1024 * 1024);
    EXPECT_FALSE(Heapfield::HashContentFiles(*Engine::OpenContentFolder(base / "big")).has_value())
        << "a file larger than content may be";
    Write(base / "dangling/catalog.json", "{}");
    // Nothing creates the target, so the link cannot be followed. An unreadable entry must cost
    // the whole digest instead of being skipped.
    fs::create_symlink(base / "nowhere", base / "dangling/levels");
    EXPECT_FALSE(Heapfield::HashContentFiles(*Engine::OpenContentFolder(base / "dangling")).has_value())
        << "a link to nowhere";
}

TEST(ContentFolderHashTest, LinkedFilesAreHashedByWhatTheyHold) {
    const fs::path base = Testing::FreshTestFolder("content-hash-links");
    Write(base / "content/shared/heap.json", "{\"name\":\"Heap\"}");
    Write(base / "content/catalog.json", "{}");
    // The link's target lies inside the content folder, so its files may be read and a digest is
    // expected.
    fs::create_directory_symlink(base / "content/shared", base / "content/templates");
    const auto before = Heapfield::HashContentFiles(*Engine::OpenContentFolder(base / "content"));
    ASSERT_TRUE(before.has_value());
    // The edit is made at the real path, and the link itself stays as it was.
    Write(base / "content/shared/heap.json", "{\"name\":\"Heap2\"}");
    const auto after = Heapfield::HashContentFiles(*Engine::OpenContentFolder(base / "content"));
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(*before, *after) << "a change behind a linked folder";
}

TEST(ContentFolderHashTest, FilesALinkLeadsOutOfTheFolderToAreNotVouchedFor) {
    // The game refuses to read them, so no digest may stand for them.
    const fs::path base = Testing::FreshTestFolder("content-hash-links-out");
    // The target exists and is readable, so the refusal comes from where it lies: beside the
    // content folder, not in it.
    Write(base / "elsewhere/heap.json", "{\"name\":\"Heap\"}");
    Write(base / "content/catalog.json", "{}");
    fs::create_directory_symlink(base / "elsewhere", base / "content/templates");
    EXPECT_FALSE(Heapfield::HashContentFiles(*Engine::OpenContentFolder(base / "content")).has_value());
}

}  // namespace
