/*
 * Tests loading content along two routes: a task that reads through an in-memory asset loader
 * while the loop runs frames, and direct calls that read a folder on disk. For the first route a
 * test registers files or failures with the loader, then calls Load, which drives the task and
 * turns its result or its ContentError into a pair. The folder tests build scratch folders and
 * check either the thrown error or the list of faults returned beside the content.
 */
#include <gtest/gtest.h>

#include "engine/assets/MemoryAssetLoader.h"
#include "engine/assets/StandardDecoders.h"
#include "content/ContentFolderSupport.h"
#include "content/ContentLoading.h"
#include "support/LoopFixture.h"

namespace {

class ContentLoadingTest : public Testing::LoopFixture {
protected:
    ContentLoadingTest() {
        Engine::AssetDecoders decoders;
        Engine::RegisterStandardDecoders(decoders);
        // The decoders must be registered before this line, since the set is moved into the loader
        // here.
        Loader = std::make_unique<Engine::MemoryAssetLoader>(Scheduler, Log, std::move(decoders));
    }

    // Runs the load to its end and gives the catalog or the fault lines.
    std::pair<std::optional<Tidewren::ContentProvider>, std::vector<std::string>> Load() {
        auto task = Tidewren::LoadContentProviderAsync(*Loader);
        // Runs one frame at a time and stops as soon as the task is done. The limit of 10 makes a
        // stalled load fail the expectation below instead of looping forever.
        for (int frame = 0; frame < 10 && !task.IsDone(); ++frame) Loop.RunFrames(1);
        EXPECT_TRUE(task.IsDone());
        // Result rethrows a failed load as ContentError. The catalog is then nullopt and the lines
        // hold the reasons; on success the lines are empty.
        try {
            return {task.Result(), {}};
        } catch (const Tidewren::ContentError& error) {
            return {std::nullopt, error.Lines()};
        }
    }

    std::unique_ptr<Engine::MemoryAssetLoader> Loader;
};

TEST_F(ContentLoadingTest, TheShippedCatalogLoadsThroughTheAssetLoaderAndLetsGoOfItsLoads) {
    Loader->AddFile("catalog.json", Testing::ReadContent("catalog.json"));
    for (int i = 1; i <= 5; ++i) {
        const std::string level = "levels/level" + std::to_string(i) + ".json";
        Loader->AddFile(level, Testing::ReadContent(level));
    }
    const auto [content, lines] = Load();
    // The streamed message is evaluated only when the assertion fails, so at(0) is not reached on
    // the empty list of a successful load.
    ASSERT_TRUE(content.has_value()) << lines.at(0);
    // The folder route serves as the yardstick, so the shipped values can change without edits
    // here.
    const auto fromFolder = Tidewren::LoadContentFolder(Testing::ContentFolder());
    ASSERT_EQ(content->LevelDataChain.size(), fromFolder.LevelDataChain.size());
    EXPECT_EQ(content->LevelDataChain[1].zones.size(), fromFolder.LevelDataChain[1].zones.size());
    EXPECT_EQ(content->LevelDataChain[4].Reference, "levels/level5.json");
    EXPECT_EQ(content->PlayerData.Player.MovementSpeed, fromFolder.PlayerData.Player.MovementSpeed);
    // Once the load has ended, no asset handle may remain open, even though the loader itself is
    // still alive.
    EXPECT_EQ(Loader->LiveHandles(), 0u);
}

TEST_F(ContentLoadingTest, ACatalogThatDoesNotLoadEndsTheTaskWithTheReason) {
    Loader->Fail("catalog.json", "disk on fire");
    const auto [content, lines] = Load();
    EXPECT_FALSE(content.has_value());
    EXPECT_EQ(lines, std::vector<std::string>{"catalog.json: (top level): disk on fire"});
}

TEST_F(ContentLoadingTest, FaultyLevelsAndFieldsAreAllReported) {
    // Mixes four faults in one load: a level that is not JSON, a wrongly typed id, a path that
    // leaves the folder and an unknown catalog field. One fault must not hide the others.
    Loader->AddFile("catalog.json",
                    R"({"LevelDataChain": ["levels/a.json", "levels/b.json", "../c.json"], "Shipp": null})");
    Loader->AddFile("levels/a.json", "{ not json");
    Loader->AddFile("levels/b.json", R"({"zones": [{"InstanceID": "one"}]})");
    const auto [content, lines] = Load();
    EXPECT_FALSE(content.has_value());
    ASSERT_EQ(lines.size(), 4u);
    // rfind with position 0 is a prefix test: only the start is compared, because more text may
    // follow "invalid JSON". The indexes also fix the order, with the unparsed level ahead of the
    // field faults.
    EXPECT_EQ(lines[0].rfind("levels/a.json: (top level): invalid JSON", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "catalog.json: Shipp: unknown field");
    EXPECT_EQ(lines[2], "levels/b.json: zones[0].InstanceID: expected a whole number from 0 to 18446744073709551615");
    EXPECT_EQ(lines[3], "catalog.json: LevelDataChain[2]: asset reference \"../c.json\" refused: it climbs out of the content folder");
    EXPECT_EQ(Loader->LiveHandles(), 0u);
}

TEST(ContentFolderTest, LoadingRefusesContentWithFaults) {
    Testing::ScratchContent scratch("refused");
    scratch.Write("catalog.json", R"({"LevelDataChain": ["levels/none.json"]})");
    try {
        (void)Tidewren::LoadContentFolder(scratch.Root());
        // Reached only if loading did not throw. A try block is used so that the lines and the
        // message of the error can both be examined.
        ADD_FAILURE() << "loaded";
    } catch (const Tidewren::ContentError& error) {
        EXPECT_EQ(error.Lines(), std::vector<std::string>{"catalog.json: LevelDataChain[0]: no file \"levels/none.json\""});
        EXPECT_NE(std::string(error.what()).find("levels/none.json"), std::string::npos);
    }
}

TEST(ContentFolderTest, ALevelLinkedFromOutsideTheFolderIsNotRead) {
    Testing::ScratchContent outside("outside-level");
    outside.Write("level.json", R"({"zones": []})");
    Testing::ScratchContent scratch("linked-level");
    scratch.Write("catalog.json", R"({"LevelDataChain": ["levels/level1.json"]})");
    std::filesystem::create_directories(scratch.Root() / "levels");
    std::filesystem::create_symlink(outside.Root() / "level.json", scratch.Root() / "levels/level1.json");
    // Unlike LoadContentFolder above, this call returns the faults beside the content, so the test
    // can also see that the linked level was left out of the chain.
    const auto read = Tidewren::ReadContentFolder(scratch.Root());
    ASSERT_EQ(read.Faults.size(), 1u);
    EXPECT_EQ(read.Faults[0].Line(), "levels/level1.json: (top level): asset reference \"levels/level1.json\" refused: "
                                     "it leads outside the content folder through a link");
    EXPECT_TRUE(read.Content.LevelDataChain.empty());
}

}  // namespace
