/*
 * Changes level 1 in a scratch copy of the shipped content and reads it through
 * Heapfield::ReadCheckedContent. The reader either returns the content with its warnings or throws
 * ContentRefused with the lines that explain why. Each case expects one of these two outcomes, and
 * the test compares the exact lines.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentFiles.h"
#include "app/CheckedContent.h"
#include "content/ContentFolderSupport.h"
#include "engine/core/CaptureLog.h"

namespace {

struct Case {
    const char* What;
    // Changes level 1 of a copy of the shipped content.
    void (*Change)(nlohmann::ordered_json& level);
    // The lines the content is refused with; none for content fit to play.
    std::vector<std::string> Refused;
    // Compared only when the content is accepted; a refused case ends in the catch block, which
    // looks at Refused alone.
    std::vector<std::string> Warnings;
};

void Nothing(nlohmann::ordered_json&) {}
// A respawn of 0.1 s is shorter than the 1.55 s burst, which earns a warning but no refusal.
void HeapBackTooSoon(nlohmann::ordered_json& level) { level["zones"][0]["HeapDatas"][0]["RespawnTime"] = 0.1; }
void ReceiverInsideTheFence(nlohmann::ordered_json& level) {
    level["zones"][2]["CoinReceiverLocalPosition"] = {0.0, 0.0, 0.0};
}
// A record fault besides a walkability one: the level is not walked.
void FreeZoneBehindTheFence(nlohmann::ordered_json& level) {
    // Keeps the unreachable receiver in zones[2] and adds a price of 0 in zones[1]. Only the price
    // may be reported, which shows that the record check stops the reading before the walk.
    ReceiverInsideTheFence(level);
    level["zones"][1]["CoinsToUnlock"] = 0;
}

TEST(CheckedContentTest, ContentIsHandedOnWithItsWarningsOrRefusedByTheFirstStepThatFaultsIt) {
    const Case cases[] = {
        {"the shipped content", Nothing, {}, {}},
        {"a heap back too soon", HeapBackTooSoon, {},
         {"warning: levels/level1.json: zones[0].HeapDatas[0].RespawnTime: 0.10 s is not longer than the burst "
          "(1.55 s): it grows back while its pieces are still flying"}},
        {"a receiver behind its fence", ReceiverInsideTheFence,
         {"levels/level1.json: zones[2]: the coin receiver of zone 110003 cannot be reached once the zones before it "
          "are open"},
         {}},
        {"a free zone besides", FreeZoneBehindTheFence,
         {"levels/level1.json: zones[1].CoinsToUnlock: a locked zone must cost more than 0 coins, not 0"}, {}},
    };
    Engine::CaptureLog log;
    Testing::SessionComponents components(log);
    for (const Case& c : cases) {
        // A new copy for each case, so one change never carries over into the next.
        Testing::ScratchContent scratch("checked-content");
        scratch.CopyShipped();
        auto level = nlohmann::ordered_json::parse(Testing::ScratchContentText(scratch, "levels/level1.json"));
        c.Change(level);
        scratch.WriteJson("levels/level1.json", level);
        try {
            const Heapfield::CheckedContent checked =
                Heapfield::ReadCheckedContent(*Engine::OpenContentFolder(scratch.Root()), components.Registry);
            // Reached only if nothing was thrown, so a case that should have been refused fails
            // here.
            EXPECT_TRUE(c.Refused.empty()) << c.What;
            EXPECT_EQ(checked.Warnings, c.Warnings) << c.What;
            ASSERT_EQ(checked.Content.LevelDataChain.size(), 5u) << c.What;
            EXPECT_EQ(checked.Content.LevelDataChain[0].Reference, "levels/level1.json") << c.What;
        } catch (const Heapfield::ContentRefused& refused) {
            EXPECT_EQ(refused.Lines(), c.Refused) << c.What;
        }
    }
}

}  // namespace
