/*
 * Checks that a plain folder and a packed copy with a listing can be read through one interface
 * with the same results, and where the two differ. Each test starts from the same few files
 * written to both places, then changes a file, a link or the listing before it opens the content.
 * Three outcomes are kept apart throughout: a file that is not there reads as no value, a
 * reference that breaks the rules throws a reference error, and content at odds with its listing
 * throws a runtime error that says why.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/AssetReference.h"
#include "engine/assets/ContentFiles.h"
#include "engine/platform/AtomicFile.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// One mebibyte, far above the size of the files written here, so the limit plays no part unless a
// test passes a smaller one.
constexpr std::uintmax_t AnySize = 1 << 20;
// A file's bytes are passed through whole: a NUL and a byte above 127 too.
constexpr char HeapBytes[] = "{\"name\":\"Heap\",\"bytes\":\"\0\xff\"}";

void Write(const fs::path& file, const std::string& bytes) {
    // References such as "levels/level1.json" need their folder first. Folders that already exist
    // are left as they are.
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// A small content folder, and the same files packed with their listing as
// an app's assets are.
class ContentSourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Root = Testing::FreshTestFolder("content-files");
        for (const auto& [reference, bytes] : Files) {
            Write(Root / "folder" / reference, bytes);
            Write(Root / "packed" / reference, bytes);
        }
        // The order is deliberately unsorted, so a sorted List() cannot come from echoing the
        // listing.
        Write(Root / "packed" / Engine::ContentManifestName,
              "templates/heap.json\ncatalog.json\nimages/empty.png\nlevels/level1.json\n");
    }

    // Opening the stream truncates the file, so the text replaces the whole listing rather than
    // adding to it.
    void WriteListing(const std::string& text) const { Write(Root / "packed" / Engine::ContentManifestName, text); }

    // Tests pick entries by position: 0 is the catalog and 1 the level. The heap's string is built
    // with an explicit length, because a plain C string would end at the NUL inside it; the minus
    // one drops only the literal's own terminator.
    const std::vector<std::pair<std::string, std::string>> Files = {
        {"catalog.json", R"({"LevelDataChain": []})"},
        {"levels/level1.json", R"({"zones": [1, 2]})"},
        {"templates/heap.json", std::string(HeapBytes, sizeof HeapBytes - 1)},
        {"images/empty.png", ""},
    };
    fs::path Root;
};

TEST_F(ContentSourcesTest, AFolderAndItsPackedCopyListAndReadTheSameFiles) {
    const auto folder = Engine::OpenContentFolder(Root / "folder");
    const auto packed = Engine::OpenPackedContent(Root / "packed");
    const std::vector<std::string> sorted = {"catalog.json", "images/empty.png", "levels/level1.json",
                                             "templates/heap.json"};
    EXPECT_EQ(folder->List(), sorted);
    EXPECT_EQ(packed->List(), sorted) << "the listing's own order is not kept, nor the listing listed";
    // Where() in the messages tells which of the two kinds failed, since both go through the same
    // checks.
    for (const Engine::IContentFiles* files : {folder.get(), packed.get()}) {
        for (const auto& [reference, bytes] : Files) {
            EXPECT_EQ(files->Read(reference, AnySize), bytes) << files->Where() << " " << reference;
        }
        // "levels" and ".." cancel out, which leaves "catalog.json". Packed content therefore has
        // to reduce a reference to its plain form before it looks in the listing, where only that
        // form appears.
        EXPECT_EQ(files->Read("levels/./../catalog.json", AnySize), Files[0].second) << "read as its plain form";
        EXPECT_EQ(files->Read("missing.json", AnySize), std::nullopt) << files->Where();
        EXPECT_EQ(files->Read("levels", AnySize), std::nullopt) << "a folder is no file: " << files->Where();
        // For the plain folder, "../folder/catalog.json" leads out and back in to a file that
        // exists. It is refused all the same, and by Check as well as Read.
        for (const char* refused : {"", "/etc/passwd", "../folder/catalog.json"}) {
            EXPECT_THROW(files->Read(refused, AnySize), Engine::AssetReferenceError) << refused;
            EXPECT_THROW(files->Check(refused), Engine::AssetReferenceError) << refused;
        }
    }
}

TEST_F(ContentSourcesTest, AFileAboveTheLimitIsRefusedWithItsSize) {
    for (const auto& files : {Engine::OpenContentFolder(Root / "folder"), Engine::OpenPackedContent(Root / "packed")}) {
        // The level's text is 17 bytes long, so a limit of 17 still reads it and 16 does not. The
        // limit is the largest size allowed.
        EXPECT_EQ(files->Read("levels/level1.json", 17), Files[1].second) << "exactly at the limit";
        try {
            files->Read("levels/level1.json", 16);
            ADD_FAILURE() << files->Where() << ": read above its limit";
        } catch (const Engine::FileTooLargeError& error) {
            // The error carries the size of the file, 17, not the limit of 16 that it broke.
            EXPECT_EQ(error.Size(), 17u);
        }
    }
}

TEST_F(ContentSourcesTest, PackedContentHasOnlyTheFilesItsListingNames) {
    Write(Root / "packed/unlisted.json", "{}");
    // The listing still names this file. Reading it must throw, because returning no value would
    // pass a damaged package off as one that never had the file.
    fs::remove(Root / "packed/images/empty.png");
    const auto packed = Engine::OpenPackedContent(Root / "packed");
    EXPECT_EQ(packed->Read("unlisted.json", AnySize), std::nullopt) << "on disk, but not in the app";
    EXPECT_EQ(packed->Read(Engine::ContentManifestName, AnySize), std::nullopt) << "the listing is no content";
    try {
        packed->Read("images/empty.png", AnySize);
        ADD_FAILURE() << "a listed file that is gone reads as missing";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("which the listing names"), std::string::npos) << error.what();
    }
}

TEST_F(ContentSourcesTest, AListingThatBreaksItsRulesMakesThePackedContentUnreadable) {
    struct Case {
        const char* Listing;  // null: no listing at all
        const char* Fault;
    };
    const Case cases[] = {
        {nullptr, "no content listing"},
        {"catalog.json", "line 1: the last line has no end"},
        {"catalog.json\n\nlevels/level1.json\n", "line 2: an empty line"},
        {"catalog.json\r\n", "line 1: the line ends in CR LF"},
        {"catalog.json\n/etc/passwd\n", "line 2: asset reference \"/etc/passwd\" refused"},
        {"../catalog.json\n", "line 1: asset reference \"../catalog.json\" refused"},
        {"./catalog.json\n", "line 1: \"./catalog.json\" is not written plainly"},
        {"levels//level1.json\n", "is not written plainly"},
        {"catalog.json\nlevels/level1.json\ncatalog.json\n", "line 3: \"catalog.json\" is named twice"},
        {"content-files.txt\n", "line 1: the listing names itself"},
    };
    // Each turn replaces the listing left by the one before, so the cases do not build on each
    // other. The first removes the file, and the next creates it again.
    for (const Case& c : cases) {
        if (c.Listing == nullptr) {
            fs::remove(Root / "packed" / Engine::ContentManifestName);
        } else {
            WriteListing(c.Listing);
        }
        // Opening is not where a bad listing shows. List() then gives no value, and Read throws
        // with the reason.
        const auto packed = Engine::OpenPackedContent(Root / "packed");
        EXPECT_EQ(packed->List(), std::nullopt) << c.Fault;
        try {
            // Several of the faulty listings name this file correctly on another line. One bad
            // line still makes everything unreadable, not just the entry it stands on.
            packed->Read("catalog.json", AnySize);
            ADD_FAILURE() << "read through a faulty listing: " << c.Fault;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.Fault), std::string::npos) << error.what();
            // The message also names the listing file, so its line number can be looked up.
            EXPECT_NE(std::string(error.what()).find(Engine::ContentManifestName), std::string::npos) << error.what();
        }
    }
    WriteListing("");
    EXPECT_EQ(Engine::OpenPackedContent(Root / "packed")->List(), std::vector<std::string>{}) << "empty is sound";
}

TEST_F(ContentSourcesTest, TheListingWrittenFromAFolderPacksIt) {
    const auto folder = Engine::OpenContentFolder(Root / "folder");
    // Replaces the listing from SetUp, so the comparison rests on the generated text alone. That
    // text must keep the rules checked above, such as plain references and an end on the last
    // line, or List() would give no value.
    WriteListing(Engine::ContentManifestText(*folder->List()));
    EXPECT_EQ(Engine::OpenPackedContent(Root / "packed")->List(), folder->List());
}

TEST_F(ContentSourcesTest, ADesktopTakesAFolderWithAListingAsPackedContent) {
    // The same extra file goes into both folders. Only the packed one has a listing, so the
    // different answers below can come from nothing else.
    Write(Root / "packed/unlisted.json", "{}");
    Write(Root / "folder/unlisted.json", "{}");
    EXPECT_EQ(Engine::OpenPlatformContent(Root / "packed")->Read("unlisted.json", AnySize), std::nullopt);
    EXPECT_EQ(Engine::OpenPlatformContent(Root / "folder")->Read("unlisted.json", AnySize), "{}");
}

TEST_F(ContentSourcesTest, AFolderRefusesAFileALinkLeadsOutTo) {
    Write(Root / "elsewhere/secret.json", "{}");
    // "linked/secret.json" looks like a path inside the folder, and only following the link shows
    // that it ends in "elsewhere". Checking the text of the reference would not be enough.
    fs::create_directory_symlink(Root / "elsewhere", Root / "folder/linked");
    const auto folder = Engine::OpenContentFolder(Root / "folder");
    EXPECT_THROW(folder->Read("linked/secret.json", AnySize), Engine::AssetReferenceError);
    EXPECT_THROW(folder->Check("linked/secret.json"), Engine::AssetReferenceError);
}

}  // namespace
