/*
 * Hands made-up run summaries to Heapfield::ChainFaults and checks the faults it lists.
 * ProvingSummary builds a summary with nothing wrong, and the tests then damage it in one place at
 * a time. The numbers passed after the summary are the exit code, the levels that should be
 * completed and the length of the chain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ChainProof.h"

namespace {

using nlohmann::json;

json Purse(int coins) { return {{"Coin", coins}, {"Block", 0}}; }

// A run of `completed` levels of a chain of 3 from a fresh start, stopped as
// the next began: the purse is back at 0 coins whenever the chain begins.
json ProvingSummary(int completed) {
    json levels = json::array();
    for (int i = 0; i <= completed; ++i) {
        // With 7 completed levels the indexes run from 0 to 7. Indexes 0, 3 and 6 begin the chain
        // with 0 coins, while index 4, for example, begins with 20.
        json level = {{"levelIndex", i}, {"startedAt", 10.0 * i + 0.02}, {"resourcesAtStart", Purse(i % 3 == 0 ? 0 : 5 * i)}};
        // The last entry has only begun, so it gets no completion time.
        if (i < completed) level["completedAt"] = 10.0 * i + 9.0;
        levels.push_back(level);
    }
    return {{"simSeconds", 10.0 * completed}, {"levels", levels}};
}

TEST(ChainProofTest, ARunThatPlaysTheChainTwiceProvesIt) {
    EXPECT_TRUE(Heapfield::ChainFaults(ProvingSummary(7), 0, 7, 3).empty());
}

TEST(ChainProofTest, EachBrokenRuleIsNamed) {
    struct Case {
        const char* Name;
        std::function<void(json&, int&)> Break;
        const char* Fault;
    };
    // Each break is chosen to touch one rule only. The skipped level, for example, changes index 4
    // to 7, which is also the second place in a chain of 3, so the purse rule does not apply to
    // it.
    const Case cases[] = {
        {"exit code", [](json&, int& exit) { exit = 1; }, "heapfield exited with 1"},
        {"autoplay failure",
         [](json& s, int&) { s["autoplayFailure"] = "autoplay made no progress for 30 s (nothing to do)"; },
         "autoplay failed: autoplay made no progress"},
        {"level left unfinished", [](json& s, int&) { s["levels"][4].erase("completedAt"); },
         "level 5 (levelIndex 4) was not completed"},
        {"stopped early", [](json& s, int&) { s["levels"].erase(7); }, "7 levels begun, not 8"},
        {"ran on",
         [](json& s, int&) {
             // The extra entry gets the next index, 8, so that only the count of levels is wrong.
             json next = s["levels"][7];
             next["levelIndex"] = 8;
             s["levels"].push_back(next);
         },
         "9 levels begun, not 8"},
        {"a level skipped", [](json& s, int&) { s["levels"][4]["levelIndex"] = 7; }, "level 5 has levelIndex 7, not 4"},
        {"purse kept over the wrap", [](json& s, int&) { s["levels"][6]["resourcesAtStart"]["Coin"] = 35; },
         "level 7 begins the chain again with"},
        {"no levels", [](json& s, int&) { s.erase("levels"); }, "the summary lists no levels"},
        {"not a summary", [](json& s, int&) { s = json(); }, "the summary lists no levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        json summary = ProvingSummary(7);
        int exitCode = 0;
        c.Break(summary, exitCode);
        const auto faults = Heapfield::ChainFaults(summary, exitCode, 7, 3);
        // Exactly one fault is wanted: a break must not draw further complaints after it.
        ASSERT_EQ(faults.size(), 1u) << json(faults).dump();
        EXPECT_NE(faults[0].find(c.Fault), std::string::npos) << faults[0];
    }
}

// Only a level at a chain position of 0 is held to the first one's purse; a
// run started elsewhere in the chain compares its wraps with each other.
TEST(ChainProofTest, TheWrapsAreFoundByLevelIndexNotByPlace) {
    json summary = ProvingSummary(7);
    // Dropping the first two entries leaves indexes 2 to 7, of which five are completed. The chain
    // now begins at places 1 and 4, which hold indexes 3 and 6.
    summary["levels"].erase(0);
    summary["levels"].erase(0);
    // The same change in each purse keeps the two wraps equal, though neither is at the fresh
    // start's amounts any more.
    for (auto& level : summary["levels"]) level["resourcesAtStart"]["Block"] = 4;
    EXPECT_TRUE(Heapfield::ChainFaults(summary, 0, 5, 3).empty());
    summary["levels"][4]["resourcesAtStart"]["Block"] = 5;
    EXPECT_EQ(Heapfield::ChainFaults(summary, 0, 5, 3).size(), 1u) << "levelIndex 6 wraps like levelIndex 3";
}

}  // namespace
