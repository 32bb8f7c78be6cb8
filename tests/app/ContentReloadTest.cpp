#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ContentReload.h"
#include "app/GameSession.h"
#include "engine/core/CaptureLog.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// A headless game at the second level of a copy of the shipped content,
// watched as --watch-content watches it, on the simulated clock at 60 fps:
// the loop waits for the worker every frame, so each look and check lands
// on the same frame every run.
class ContentReloadTest : public ::testing::Test {
protected:
    ContentReloadTest() {
        fs::copy(fs::path(HEAPFIELD_SOURCE_DIR) / "content", Content, fs::copy_options::recursive);
        Session.StartGame(Content, "9.9.9-test");
        Reload = std::make_unique<Heapfield::ContentReload>(Session, Content);
        RunUntilTheLevelIsBuilt();
    }
    ~ContentReloadTest() override { Reload.reset(); }

    static Heapfield::LaunchOptions Options(const fs::path& folder) {
        Heapfield::LaunchOptions options;
        options.Headless = true;
        options.DataDir = folder / "player";
        options.ContentDir = folder / "content";
        options.StartLevel = 2;
        options.WatchContent = true;
        return options;
    }

    void RunUntilTheLevelIsBuilt() {
        for (int frame = 0; frame < 120; ++frame) {
            if (Level() != nullptr && Level()->IsBuilt())
                return;
            Session.Loop().RunFrames(1);
        }
        FAIL() << "the level was never built";
    }
    const Tidewren::LevelEntity* Level() { return Session.Game()->CurrentLevel(); }
    float FirstRespawnTime() {
        return Level()->GetCtx().LevelConfigData.zones.at(0).HeapDatas.at(0).RespawnTime;
    }

    void EditLevel2(const std::function<void(nlohmann::ordered_json&)>& edit) {
        const fs::path file = Content / "levels" / "level2.json";
        nlohmann::ordered_json level = nlohmann::ordered_json::parse(std::ifstream(file));
        edit(level);
        std::ofstream(file) << level.dump(2);
    }
    nlohmann::ordered_json& FirstHeap(nlohmann::ordered_json& level) {
        return level["zones"][0]["HeapDatas"][0];
    }

    fs::path Folder = Testing::FreshTestFolder("reload");
    fs::path Content = Folder / "content";
    Engine::CaptureLog Log;
    Heapfield::GameSession Session{Options(Folder), Engine::AppInfo{"9.9.9-test"}, Log};
    std::unique_ptr<Heapfield::ContentReload> Reload;
};

// An edited level is rebuilt from the new content within a second, at the
// same place in the chain; content that is refused leaves the level playing
// and its faults on show until content passes again.
TEST_F(ContentReloadTest, AnEditShowsWithinASecondAndAFaultKeepsTheLevelPlaying) {
    const Tidewren::LevelEntity* original = Level();
    ASSERT_EQ(Session.Game()->LevelIndex(), 1);
    ASSERT_EQ(Session.Game()->LevelCount(), 2);
    Session.Loop().RunFrames(60);
    EXPECT_EQ(Level(), original) << "nothing changed: nothing rebuilt";
    EXPECT_EQ(Reload->Watch().ChecksDone(), 0u);

    EditLevel2([&](auto& level) { FirstHeap(level)["RespawnTime"] = 33; });
    Session.Loop().RunFrames(60);
    ASSERT_NE(Level(), original);
    EXPECT_TRUE(Level()->IsBuilt()) << "built within the second";
    EXPECT_FLOAT_EQ(FirstRespawnTime(), 33.0f);
    EXPECT_EQ(Session.Game()->LevelIndex(), 1);
    EXPECT_EQ(Session.Game()->LevelCount(), 2);
    EXPECT_TRUE(Reload->Watch().Faults().empty());

    const Tidewren::LevelEntity* edited = Level();
    EditLevel2([&](auto& level) { FirstHeap(level)["RespawnTime"] = "soon"; });
    Session.Loop().RunFrames(60);
    EXPECT_EQ(Level(), edited) << "refused content leaves the level as it was";
    ASSERT_FALSE(Reload->Watch().Faults().empty());
    EXPECT_NE(Reload->Watch().Faults().front().find("levels/level2.json"), std::string::npos)
        << Reload->Watch().Faults().front();
    EXPECT_TRUE(Log.Contains("the changed content is refused"));
    Session.Loop().RunFrames(120);
    EXPECT_EQ(Level(), edited);
    EXPECT_FALSE(Reload->Watch().Faults().empty()) << "the faults stay while the files do";

    EditLevel2([&](auto& level) { FirstHeap(level)["RespawnTime"] = 12; });
    Session.Loop().RunFrames(60);
    ASSERT_NE(Level(), edited);
    EXPECT_TRUE(Level()->IsBuilt());
    EXPECT_FLOAT_EQ(FirstRespawnTime(), 12.0f);
    EXPECT_TRUE(Reload->Watch().Faults().empty());
    EXPECT_EQ(Reload->Watch().ChecksDone(), 3u);
    EXPECT_FALSE(fs::exists(Folder / "player")) << "the player's data folder is never made";
}

}  // namespace

namespace {

// Content that changes while the game still reads its save rebuilds the
// game at the level it was told to begin at, not at the chain's first.
TEST(ContentReloadBeforeTheStartTest, AGameNotYetBuiltIsBegunAgainWhereItWasToBegin) {
    const fs::path folder = Testing::FreshTestFolder("reload-early");
    Heapfield::LaunchOptions options;
    options.Headless = true;
    options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    options.StartLevel = 3;
    options.WatchContent = true;
    Engine::CaptureLog log;
    Heapfield::GameSession session(options, Engine::AppInfo{"9.9.9-test"}, log);
    session.StartGame(options.ContentDir, "9.9.9-test");
    ASSERT_FALSE(session.Game()->IsBuilt());
    session.RestartLevel(session.ReadContent(options.ContentDir));
    session.Loop().RunFrames(30);
    ASSERT_TRUE(session.Game()->IsBuilt());
    EXPECT_EQ(session.Game()->LevelIndex(), 2);
    EXPECT_EQ(session.Game()->LevelCount(), 3);
}

}  // namespace
