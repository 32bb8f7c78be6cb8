/*
 * Checks how references to content files are resolved and how two loaders deliver decoded assets.
 * The fixture lays out a content folder, a file beside it that must stay out of reach, and links
 * inside the folder that lead to it. A load returns its handle before the asset is ready, and the
 * handle completes as the fixture's loop moves on, so the loader tests start their loads, run the
 * loop and then read assets or errors. The live-handle counts follow handles as they are released
 * or go out of scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetAwaiter.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/FileAssetLoader.h"
#include "engine/assets/MemoryAssetLoader.h"
#include "engine/assets/StandardDecoders.h"
#include "engine/async/Task.h"
#include "support/LoopFixture.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

class AssetLoaderTest : public Testing::LoopFixture {
protected:
    AssetLoaderTest() {
        Root = Testing::FreshTestFolder("assets");
        fs::create_directories(Root / "content" / "levels");
        // The tests rely on this exact text: index 1 of "zones" is read back as 2.
        Write(Root / "content" / "levels" / "one.json", R"({"zones": [1, 2]})");
        // The text stops after a comma, so the file opens but its JSON does not parse. That keeps
        // a decoding error apart from a file that cannot be opened.
        Write(Root / "content" / "bad.json", R"({"zones": [1, )");
        Write(Root / "secret.txt", "outside");
        fs::create_symlink(Root / "secret.txt", Root / "content" / "link.txt");
        // This link leads to the parent of the content folder, so "up/secret.txt" reaches the
        // outside file without a ".." in the reference.
        fs::create_directory_symlink(Root, Root / "content" / "up");
        Engine::RegisterStandardDecoders(Decoders);
    }
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
    fs::path Root;
    Engine::AssetDecoders Decoders;
};

TEST_F(AssetLoaderTest, ReferencesThatLeaveTheContentFolderAreRefused) {
    const fs::path content = Root / "content";
    struct Case {
        std::string Reference;
        const char* Reason;
    };
    // The reason tells which rule refused the reference. "levels/../../secret.txt" goes down one
    // folder and up two, so it ends above the content folder even though it starts inside.
    const Case refused[] = {
        {"", "empty"},
        {"/etc/passwd", "absolute"},
        {(Root / "secret.txt").string(), "absolute"},
        {"../secret.txt", "climbs out"},
        {"levels/../../secret.txt", "climbs out"},
        {"link.txt", "through a link"},
        {"up/secret.txt", "through a link"},
    };
    for (const auto& c : refused) {
        try {
            Engine::ResolveAssetPath(content, c.Reference);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.Reference;
        } catch (const Engine::AssetReferenceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("\"" + c.Reference + "\""), std::string::npos) << error.what();
        }
    }
    // A ".." is fine while the path stays inside: "levels/../bad.json" ends at the content folder
    // itself. Resolving does not need the file to exist either; a missing one is reported by the
    // load.
    for (const char* accepted : {"levels/one.json", "levels/./one.json", "levels/../bad.json", "missing.json"}) {
        EXPECT_NO_THROW(Engine::ResolveAssetPath(content, accepted)) << accepted;
    }
}

TEST_F(AssetLoaderTest, FileLoaderCompletesInALaterFrameWithStatusAndAsset) {
    Engine::FileAssetLoader loader(Scheduler, Root / "content", Decoders, Log);
    Engine::AssetHandle good = loader.Load<Engine::JsonAsset>("levels/one.json");
    Engine::AssetHandle bad = loader.Load<Engine::JsonAsset>("bad.json");
    Engine::AssetHandle missing = loader.Load<Engine::JsonAsset>("missing.json");
    // The reference is good and only the type has no decoder, so the error must come from the type
    // asked for.
    Engine::AssetHandle unknownType = loader.Load<int>("levels/one.json");
    EXPECT_FALSE(good.IsDone());
    // A refused reference throws at the call instead of giving a failed handle, which is why only
    // four handles are counted below.
    EXPECT_THROW(loader.Load<Engine::TextAsset>("../secret.txt"), Engine::AssetReferenceError);
    Loop.RunFrames(1);
    ASSERT_TRUE(good.Succeeded());
    EXPECT_EQ(good.Get<Engine::JsonAsset>()->Document["zones"][1], 2);
    EXPECT_EQ(good.Get<Engine::TextAsset>(), nullptr) << "asked as another type";
    EXPECT_FALSE(bad.Succeeded());
    EXPECT_NE(bad.Error().find("bad.json: invalid JSON"), std::string::npos) << bad.Error();
    EXPECT_NE(missing.Error().find("cannot open"), std::string::npos) << missing.Error();
    EXPECT_NE(unknownType.Error().find("no decoder"), std::string::npos) << unknownType.Error();
    // Failed loads hold a live handle too: one success and three failures make 4.
    EXPECT_EQ(loader.LiveHandles(), 4u);
    good.Release();
    // Releasing again has no effect. The count goes from 4 to 3, not to 2.
    good.Release();
    EXPECT_EQ(loader.LiveHandles(), 3u);
    EXPECT_EQ(good.Get<Engine::JsonAsset>(), nullptr) << "nothing after release";
}

TEST_F(AssetLoaderTest, MemoryLoaderInjectsDelaysAndFailuresAndCountsHandles) {
    Engine::MemoryAssetLoader loader(Scheduler, Log, Decoders);
    loader.Add<int>("numbers/seven", std::make_shared<const int>(7));
    loader.Fail("numbers/broken", "injected failure");
    // The waits below straddle this delay: after 0.05 the loads are pending, after 0.15 in all
    // they are done.
    loader.SetDelay(0.1);
    Engine::AssetHandle seven = loader.Load<int>("numbers/seven");
    Engine::AssetHandle broken = loader.Load<int>("numbers/broken");
    {
        Engine::AssetHandle dropped = loader.Load<int>("numbers/seven");
        EXPECT_EQ(loader.LiveHandles(), 3u);
    }
    EXPECT_EQ(loader.LiveHandles(), 2u) << "a handle released when it goes";
    Loop.Advance(0.05);
    EXPECT_FALSE(seven.IsDone());
    Loop.Advance(0.1);
    ASSERT_TRUE(seven.Succeeded());
    EXPECT_EQ(*seven.Get<int>(), 7);
    EXPECT_EQ(broken.Error(), "injected failure");
    // Counts the loads asked for, so the failed one and the dropped one stay in it although fewer
    // handles are alive.
    EXPECT_EQ(loader.LoadCount(), 3u);
}

TEST_F(AssetLoaderTest, AwaitingAHandleResumesWhenItCompletes) {
    Engine::MemoryAssetLoader loader(Scheduler, Log, Decoders);
    loader.AddFile("texts/a.txt", "alpha");
    // The coroutine reaches its captures through the lambda object, so the lambda needs a name
    // that outlives the task. A temporary would be gone by the time the loop resumes the body.
    auto body = [&]() -> Engine::Task<std::string> {
        Engine::AssetHandle handle = loader.Load<Engine::TextAsset>("texts/a.txt");
        co_await handle;
        co_return handle.Get<Engine::TextAsset>()->Text;
    };
    auto task = body();
    EXPECT_FALSE(task.IsDone());
    Loop.RunFrames(1);
    EXPECT_EQ(task.Result(), "alpha");
    // The handle is a local of the coroutine and is destroyed when the body ends, although the
    // task itself is still alive here.
    EXPECT_EQ(loader.LiveHandles(), 0u);
}

}  // namespace
