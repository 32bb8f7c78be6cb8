/*
 * Tests two rules on trading: the coefficient must pay whole coins, and a player must have a way
 * to the first coin. Catalog builds a small two-zone level from three knobs, and the table runs
 * the check on each combination, comparing the full list of fault lines, so an extra fault fails
 * as well.
 */
#include <gtest/gtest.h>

#include "content/TradeRules.h"

namespace {

// One level: an open zone that opens a zone of 10 coins.
Tidewren::ContentProvider Catalog(float tradeCoef, bool traderAtStart, std::int32_t startCoins) {
    Tidewren::ContentProvider content;
    content.Settings.TraderSettings.TradeCoef = tradeCoef;
    content.PlayerData.Player.StartCoinsAmount = startCoins;
    content.LevelDataChain.resize(1);
    auto& level = content.LevelDataChain[0];
    level.Reference = "levels/one.json";
    level.zones.resize(2);
    level.zones[0].InstanceID = 1;
    level.zones[0].Unlocked = true;
    // The id matches the InstanceID of the second zone below; this link is what makes its price of
    // 10 coins count as one the start coins may pay.
    level.zones[0].OpeningZonesIds = {2};
    if (traderAtStart) level.zones[0].TraderDatas.resize(1);
    level.zones[1].InstanceID = 2;
    level.zones[1].CoinsToUnlock = 10;
    level.zones[1].TraderDatas.resize(1);  // too late: it must be paid first
    return content;
}

TEST(TradeRulesTest, TradersPayWholeCoinsAndTheFirstCoinCanBeEarned) {
    const std::string coef =
        "catalog.json: Settings.TraderSettings.TradeCoef: a trader must pay a whole number of coins, at least 1, per "
        "crystal: the coins of each hand-over are rounded down, so a fractional coefficient loses coins (and one "
        "below 1 pays nothing for a single crystal)";
    const std::string noTrader =
        "levels/one.json: zones: no zone that starts unlocked has a trader, and the start coins pay for no zone it "
        "opens: the first coin can never be earned";
    // The rows sit on the edges. A coefficient of 1 passes, while 1.5 is above 1 but not whole,
    // and 0 is whole but below 1. Without a trader at the start, 9 coins fall short of the price
    // of 10 and exactly 10 are enough.
    const struct {
        float TradeCoef;
        bool TraderAtStart;
        std::int32_t StartCoins;
        std::vector<std::string> Expected;
    } cases[] = {
        {2.0f, true, 0, {}},
        {1.0f, true, 0, {}},
        {1.5f, true, 0, {coef}},
        {0.5f, true, 0, {coef}},
        {0.0f, true, 0, {coef}},
        {2.0f, false, 0, {noTrader}},
        {2.0f, false, 9, {noTrader}},
        {2.0f, false, 10, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.TradeCoef) + (c.TraderAtStart ? " with" : " without") + " a trader, " +
                     std::to_string(c.StartCoins) + " start coins");
        std::vector<std::string> lines;
        for (const auto& fault : Tidewren::CheckTradeRecords(Catalog(c.TradeCoef, c.TraderAtStart, c.StartCoins))) {
            lines.push_back(fault.Line());
        }
        EXPECT_EQ(lines, c.Expected);
    }
}

}  // namespace
