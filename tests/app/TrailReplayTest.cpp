/*
 * Writes a save and a recorded walk into a fresh folder, runs the game on both, and compares the
 * animal positions in its JSON summary with positions worked out from the speed and gap in the
 * content catalog. Expected positions count back from where the summary says the player ended, so
 * the test needs no start point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/AtomicFile.h"
#include "save/GameSaveDataJson.h"
#include "support/ProcessRunner.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// Three cows held from the save follow the player in file: walking straight
// right for two seconds, animal k ends near the point the player passed
// TrailGap × k recorded steps (fixed steps of 0.02 s) before it stopped.
TEST(TrailReplayTest, HeldAnimalsEndOneGapApartOnThePlayersPath) {
    const fs::path folder = Testing::FreshTestFolder("trail-replay");
    fs::create_directories(folder / "data");
    Tidewren::GameSaveData save;
    save.Version = "0.3.2";
    save.LevelIndex = 0;
    save.LevelCount = 0;
    save.ResourcesAmount = {{{Tidewren::ResourceType::Coin, 0}, {Tidewren::ResourceType::Cow, 3}}};
    ASSERT_FALSE(Engine::WriteFileAtomically(folder / "data" / "GameSaveData.sv", Tidewren::ToSaveJson(save).dump()));
    // The temporary stream is flushed and closed at the end of this statement, before the game
    // starts. The walk runs from 1 s to 3 s, so the 4 second run leaves a second at rest.
    std::ofstream(folder / "walk.jsonl") << "{\"t\":1.000000000,\"x\":1,\"y\":0}\n{\"t\":3.000000000,\"x\":0,\"y\":0}\n";

    const auto run = Testing::RunGame("--headless --seconds 4 --summary --replay " + (folder / "walk.jsonl").string() +
                                          " --data-dir " + (folder / "data").string(),
                                      "2>/dev/null");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    // The whole output must be one JSON value, or parsing throws; hence stderr is dropped above.
    const auto summary = nlohmann::json::parse(run.Output);
    const auto& trail = summary["trail"];
    ASSERT_EQ(trail.size(), 3u) << run.Output;

    const auto catalog = nlohmann::json::parse(std::ifstream(fs::path(HEAPFIELD_SOURCE_DIR) / "content/catalog.json"));
    const auto& player = catalog["PlayerData"]["Player"];
    const double speed = player["MovementSpeed"].get<double>();
    const int gap = player.value("TrailGap", 10);
    const double end = summary["player"]["x"].get<double>();
    const double z = summary["player"]["z"].get<double>();
    for (std::size_t k = 1; k <= trail.size(); ++k) {
        const auto& animal = trail[k - 1];
        EXPECT_EQ(animal["type"], "Cow");
        // With a gap of 10, animal 3 is 30 steps, or 0.6 s of walking, behind the end. The walk is
        // 100 steps long, so gap × k has to stay within 100 for this point to lie on it.
        const double pathX = end - speed * 0.02 * gap * static_cast<double>(k);
        EXPECT_NEAR(animal["x"].get<double>(), pathX, 0.5) << "animal " << k << ": " << run.Output;
        EXPECT_NEAR(animal["z"].get<double>(), z, 0.5) << "animal " << k;
    }
}

}  // namespace
