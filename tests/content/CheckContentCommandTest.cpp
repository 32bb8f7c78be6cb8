#include <gtest/gtest.h>

#include <sstream>

#include "app/CommandLine.h"
#include "content/ContentFolderSupport.h"
#include "support/ProcessRunner.h"

namespace {

Testing::ProcessResult RunGame(const std::string& arguments) { return Testing::RunGame(arguments, "2>/dev/null"); }

std::optional<std::filesystem::path> Parsed(std::vector<const char*> args) {
    args.insert(args.begin(), "heapfield");
    std::ostringstream out, err;
    const auto parsed = Heapfield::ParseCommandLine(static_cast<int>(args.size()), args.data(), out, err);
    EXPECT_TRUE(parsed.Options.has_value()) << err.str();
    return parsed.Options ? parsed.Options->CheckContent : std::nullopt;
}

TEST(CheckContentCommandTest, TheOptionTakesAFolderOrFallsBackToTheContentFolder) {
    EXPECT_FALSE(Parsed({"--headless"}).has_value());
    EXPECT_EQ(Parsed({"--check-content", "/tmp/some"}), std::filesystem::path("/tmp/some"));
    const std::string content = Testing::ContentFolder().string();
    EXPECT_EQ(Parsed({"--content", content.c_str(), "--check-content"}), std::filesystem::path(content));
}

TEST(CheckContentCommandTest, ExitsZeroOnTheShippedContentAndOneWithALinePerFault) {
    const std::string dataDir = (std::filesystem::path(HEAPFIELD_TEST_BINARY_DIR) / "check-content-data").string();
    const auto clean = RunGame("--data-dir " + dataDir + " --check-content " + Testing::ContentFolder().string());
    EXPECT_EQ(clean.ExitCode, 0) << clean.Output;
    EXPECT_EQ(clean.Output, "");

    Testing::ScratchContent scratch("command");
    scratch.Write("catalog.json", R"({"LevelDataChain": [], "Shipp": 1})");
    const auto faulty = RunGame("--data-dir " + dataDir + " --check-content " + scratch.Root().string());
    EXPECT_EQ(faulty.ExitCode, 1);
    EXPECT_NE(faulty.Output.find("catalog.json: Shipp: unknown field\n"), std::string::npos) << faulty.Output;
    EXPECT_NE(faulty.Output.find("catalog.json: LevelDataChain: the chain holds no level\n"), std::string::npos)
        << faulty.Output;
}

}  // namespace
