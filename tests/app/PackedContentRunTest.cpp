/*
 * Plays the game as a child process on content that has been copied to a scratch folder together
 * with a listing of its files. One test plays the same chain of levels from the source folder and
 * from the packed copy and compares what the two runs print. The other drops one file from the
 * listing and expects the start to fail over it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/assets/ContentFiles.h"
#include "support/ProcessRunner.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;

// The shipped content copied out with its listing, as the Android build
// packs it into the app's assets.
fs::path PackShippedContent(const fs::path& into, const std::vector<std::string>& leftOut = {}) {
    const fs::path shipped = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    fs::copy(shipped, into, fs::copy_options::recursive);
    std::vector<std::string> listed = *Engine::OpenContentFolder(shipped)->List();
    // Only the entry goes: the file itself has been copied and stays on disk, so a run that misses
    // it must have gone by the listing.
    std::erase_if(listed, [&](const std::string& r) { return std::ranges::find(leftOut, r) != leftOut.end(); });
    std::ofstream(into / Engine::ContentManifestName, std::ios::binary) << Engine::ContentManifestText(listed);
    return into;
}

Testing::ProcessResult PlayChain(const fs::path& content, const fs::path& data) {
    // Dropping the error stream leaves the summary alone in the output, so log lines cannot upset
    // the comparison of two runs.
    return Testing::RunGame("--headless --autoplay --seconds 3600 --levels 6 --summary --data-dir " + data.string() +
                                " --content " + content.string(),
                            "2>/dev/null");
}

TEST(PackedContentRunTest, TheChainPlaysFrameForFrameAlikeFromPackedContent) {
    const fs::path base = Testing::FreshTestFolder("packed-run");
    const auto fromFolder = PlayChain(fs::path(HEAPFIELD_SOURCE_DIR) / "content", base / "data-folder");
    const auto fromPacked = PlayChain(PackShippedContent(base / "packed"), base / "data-packed");
    ASSERT_EQ(fromFolder.ExitCode, 0) << fromFolder.Output;
    ASSERT_EQ(fromPacked.ExitCode, 0) << fromPacked.Output;
    // Two runs that finished nothing could print equal summaries too, so at least one level must
    // have been completed.
    EXPECT_NE(fromPacked.Output.find("\"completedAt\""), std::string::npos) << fromPacked.Output;
    EXPECT_EQ(fromPacked.Output, fromFolder.Output);
}

TEST(PackedContentRunTest, AFileTheListingLeavesOutIsMissingFromTheGame) {
    const fs::path base = Testing::FreshTestFolder("packed-run-unlisted");
    const auto run = Testing::RunGame("--headless --seconds 1 --data-dir " + (base / "data").string() + " --content " +
                                          PackShippedContent(base / "packed", {"levels/level3.json"}).string(),
                                      "2>&1");
    EXPECT_EQ(run.ExitCode, 1) << run.Output;
    EXPECT_NE(run.Output.find("levels/level3.json"), std::string::npos) << run.Output;
}

}  // namespace
