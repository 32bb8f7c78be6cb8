/*
 * Runs the game as a child process to check that recorded input can be played back. Scripted
 * pointer and key events are recorded and replayed, and both the summaries and the two recordings
 * must agree. A handwritten recording walks the player round a square to test the timing of stick
 * changes, and further runs cover an idle recording and files that cannot be used. The tests pass
 * everything through files in a fresh folder, so each step depends on the file written before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
using Testing::RunGame;

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A file that cannot be opened reads as empty text, so a caller that expects emptiness has to
// check first that the file exists.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts line ends, so a last line without one would not be included.
std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A thumb that goes down once the level is up, circles and lets go, then
// the arrow keys.
constexpr const char* DragScript = R"({ "events": [
    { "frame": 120, "type": "pointerDown", "pointer": 1, "position": [270, 780] },
    { "frame": 125, "type": "pointerMove", "pointer": 1, "position": [301.5, 741.25] },
    { "frame": 133, "type": "pointerMove", "pointer": 1, "position": [352, 760] },
    { "frame": 150, "type": "pointerMove", "pointer": 1, "position": [290, 860.75] },
    { "frame": 171, "type": "pointerMove", "pointer": 1, "position": [203, 777] },
    { "frame": 190, "type": "pointerUp", "pointer": 1, "position": [203, 777] },
    { "frame": 200, "type": "keyDown", "key": "Up" },
    { "frame": 230, "type": "keyDown", "key": "Left" },
    { "frame": 260, "type": "keyUp", "key": "Up" },
    { "frame": 280, "type": "keyUp", "key": "Left" } ] })";

TEST(RecordAndReplayTest, AReplayOfARecordedScriptedRunEndsInTheSameState) {
    const fs::path folder = Testing::FreshTestFolder("record-replay");
    WriteText(folder / "drag.json", DragScript);
    const std::string common = " --headless --seconds 6 --seed 7 --summary";

    // The recording and the replay share seed and length but have separate data folders, so the
    // replay cannot start from a save the first run left behind.
    const auto recorded = RunGame(common + " --input-script " + (folder / "drag.json").string() + " --record " +
                                      (folder / "run.jsonl").string() + " --data-dir " + (folder / "a").string(),
                                  "2>/dev/null");
    ASSERT_EQ(recorded.ExitCode, 0) << recorded.Output;
    const std::string recording = ReadText(folder / "run.jsonl");
    EXPECT_GE(LineCount(recording), 6u) << "the drag and the keys steer the game's stick:\n" << recording;

    // The replay gets no input script: whatever moves the player now comes from the recording. It
    // records again so that the two files can be compared.
    const auto replayed = RunGame(common + " --replay " + (folder / "run.jsonl").string() + " --record " +
                                      (folder / "again.jsonl").string() + " --data-dir " + (folder / "b").string(),
                                  "2>/dev/null");
    ASSERT_EQ(replayed.ExitCode, 0) << replayed.Output;
    const auto first = nlohmann::json::parse(recorded.Output);
    const auto second = nlohmann::json::parse(replayed.Output);
    // 6 seconds at 60 fps make 360 frames, which shows that the run went its full length.
    EXPECT_EQ(first["frames"], 360);
    EXPECT_EQ(second, first) << "recorded: " << recorded.Output << "replayed: " << replayed.Output;
    EXPECT_EQ(ReadText(folder / "again.jsonl"), recording) << "recording the replay writes the same lines";
}

// The stick held right, up, left and down for the same number of frames
// each, at 60 fps: the player walks a square of 92 frames a side (9.97 units
// at 6.5 units per second) and must come back to where it started.
TEST(RecordAndReplayTest, WalkingASquareEndsWhereItStarted) {
    const fs::path folder = Testing::FreshTestFolder("replay-square");
    // Works in whole nanoseconds and cuts off the rest, so a time is never later than the exact
    // start of its frame. Frame 120 gives 2.000000000 and frame 212 gives 3.533333333.
    const auto frameTime = [](long frame) {
        char t[32];
        std::snprintf(t, sizeof t, "%.9f", static_cast<double>(frame * 1000000000L / 60) / 1e9);
        return std::string(t);
    };
    // The fifth entry lets the stick go; without it the last side would go on until the run ends.
    const char* sides[] = {R"("x":1,"y":0)", R"("x":0,"y":1)", R"("x":-1,"y":0)", R"("x":0,"y":-1)",
                           R"("x":0,"y":0)"};
    std::string square;
    // The entries fall on frames 120, 212, 304, 396 and 488, each 92 frames after the one before.
    for (int side = 0; side < 5; ++side) {
        square += "{\"t\":" + frameTime(120 + 92L * side) + "," + sides[side] + "}\n";
    }
    WriteText(folder / "square.jsonl", square);
    const std::string common = " --headless --summary --data-dir " + (folder / "data").string();
    // Three lengths give three points of the walk: 1.5 s is frame 90, before the first entry; 5.05
    // s is frame 303, after right and up are done and just before left begins at 304; 9 s is frame
    // 540, well after the release at 488.
    const auto still = RunGame("--seconds 1.5" + common, "2>/dev/null");
    const auto corner = RunGame("--seconds 5.05 --replay " + (folder / "square.jsonl").string() + common, "2>/dev/null");
    const auto walked = RunGame("--seconds 9 --replay " + (folder / "square.jsonl").string() + common, "2>/dev/null");
    ASSERT_EQ(still.ExitCode, 0) << still.Output;
    ASSERT_EQ(corner.ExitCode, 0) << corner.Output;
    ASSERT_EQ(walked.ExitCode, 0) << walked.Output;
    const auto start = nlohmann::json::parse(still.Output)["player"];
    const auto end = nlohmann::json::parse(walked.Output)["player"];
    ASSERT_TRUE(start.is_object()) << still.Output;
    ASSERT_TRUE(end.is_object()) << walked.Output;
    const auto far = nlohmann::json::parse(corner.Output)["player"];
    // Two finished sides put the player 92 * 6.5 / 60 = 9.967 units away on both axes; the stick's
    // y shows up as the player's z. Without this check, a player who never moved would pass the
    // test for coming back.
    EXPECT_NEAR(far["x"].get<double>() - start["x"].get<double>(), 92 * 6.5 / 60, 0.001) << "the far corner: " << corner.Output;
    EXPECT_NEAR(far["z"].get<double>() - start["z"].get<double>(), 92 * 6.5 / 60, 0.001) << corner.Output;
    EXPECT_NEAR(end["x"].get<double>(), start["x"].get<double>(), 0.01) << walked.Output;
    EXPECT_NEAR(end["z"].get<double>(), start["z"].get<double>(), 0.01) << walked.Output;
}

TEST(RecordAndReplayTest, AnIdleRunRecordsAnEmptyFile) {
    const fs::path folder = Testing::FreshTestFolder("record-idle");
    const auto run = RunGame("--headless --seconds 3 --record " + (folder / "idle.jsonl").string() + " --data-dir " +
                             (folder / "data").string());
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    // Checked first because ReadText gives the same empty text for a missing file.
    ASSERT_TRUE(fs::exists(folder / "idle.jsonl"));
    EXPECT_EQ(ReadText(folder / "idle.jsonl"), "");
}

TEST(RecordAndReplayTest, FilesTheRunCannotUseStopItWithExitCodeTwo) {
    const fs::path folder = Testing::FreshTestFolder("replay-bad");
    WriteText(folder / "bad.jsonl", "{\"t\":0.5,\"x\":0.25,\"y\":0}\n{\"t\":0.75,\"x\":\"right\",\"y\":0}\n");
    WriteText(folder / "back.jsonl", "{\"t\":2,\"click\":\"Play\"}\n\n{\"t\":1,\"click\":\"Play\"}\n");
    // Both 1e400 here and 1e999 below are valid JSON numbers too large for a double, whose limit
    // is about 1.8e308.
    WriteText(folder / "huge.jsonl", "{\"t\":0.5,\"x\":0.25,\"y\":0}\n{\"t\":1e400,\"x\":1,\"y\":0}\n");
    WriteText(folder / "huge.json", "{\"events\": [\n  {\"frame\": 1e999, \"type\": \"keyDown\", \"key\": \"W\"}]}\n");
    // Message is the part of the output that has to name the file and, where there is one, the
    // line and field at fault.
    struct Case {
        std::string Arguments;
        std::string Message;
    };
    const Case cases[] = {
        {"--replay " + (folder / "bad.jsonl").string(), (folder / "bad.jsonl").string() + ": line 2: x: "},
        {"--replay " + (folder / "back.jsonl").string(), (folder / "back.jsonl").string() + ": line 3: t: "},
        {"--replay " + (folder / "none.jsonl").string(), (folder / "none.jsonl").string()},
        {"--replay " + (folder / "huge.jsonl").string(),
         (folder / "huge.jsonl").string() + ": line 2: t: the number 1e400 is out of range"},
        {"--input-script " + (folder / "huge.json").string(),
         (folder / "huge.json").string() + ": events[0].frame: line 2: the number 1e999 is out of range"},
        {"--record " + (folder / "no" / "such" / "folder.jsonl").string(), (folder / "no" / "such").string()},
    };
    for (const Case& c : cases) {
        // The complaint goes to the error stream, so this run joins it to the output that is
        // searched below.
        const auto run =
            RunGame("--headless --seconds 1 --data-dir " + (folder / "data").string() + " " + c.Arguments, "2>&1");
        EXPECT_EQ(run.ExitCode, 2) << c.Arguments << "\n" << run.Output;
        EXPECT_NE(run.Output.find("heapfield: "), std::string::npos) << run.Output;
        EXPECT_NE(run.Output.find(c.Message), std::string::npos) << run.Output;
    }
}

}  // namespace
