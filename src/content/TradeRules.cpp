/*
 * Checks that selling crystals can work in the loaded records. The trade coefficient is tested
 * once for the whole game; then each level is tested for a way to earn or afford the first step.
 * Faults are gathered and returned together, and no files are read.
 */
#include "content/TradeRules.h"

#include <cmath>
#include <limits>

#include "content/LevelFileName.h"

namespace Tidewren {

namespace {

// Follows the ids of each unlocked zone to zones of the same level that are still locked, and
// compares each price by itself with the start coins. With 10 coins a zone for 10 passes and one
// for 11 does not. An id that matches no zone here counts for nothing.
bool StartCoinsPayAFirstZone(const LevelConfigData& level, std::int32_t startCoins) {
    for (const ZoneConfigData& opener : level.zones) {
        if (!opener.Unlocked) continue;
        for (const std::uint64_t id : opener.OpeningZonesIds) {
            for (const ZoneConfigData& zone : level.zones) {
                if (zone.InstanceID == id && !zone.Unlocked && zone.CoinsToUnlock <= startCoins) return true;
            }
        }
    }
    return false;
}

}  // namespace

std::vector<ContentFault> CheckTradeRecords(const ContentProvider& content) {
    std::vector<ContentFault> faults;
    const float coef = content.Settings.TraderSettings.TradeCoef;
    // The negated comparison also catches NaN, which a plain "less than 1" would let through. The
    // floor test catches fractions: 1.5 becomes 1 and differs.
    if (!(coef >= 1.0f) || std::floor(coef) != coef) {
        faults.push_back({"catalog.json", "Settings.TraderSettings.TradeCoef",
                          "a trader must pay a whole number of coins, at least 1, per crystal: the coins of each "
                          "hand-over are rounded down, so a fractional coefficient loses coins (and one below 1 pays "
                          "nothing for a single crystal)"});
    }
    const std::int32_t startCoins = content.PlayerData.Player.StartCoinsAmount;
    for (std::size_t l = 0; l < content.LevelDataChain.size(); ++l) {
        const LevelConfigData& level = content.LevelDataChain[l];
        bool traderAtStart = false;
        bool unlockedZone = false;
        for (const ZoneConfigData& zone : level.zones) {
            // One zone must be both unlocked and have a trader; a trader in a locked zone does not
            // help at the start.
            traderAtStart |= zone.Unlocked && !zone.TraderDatas.empty();
            unlockedZone |= zone.Unlocked;
        }
        // A level with no open zone at all is the zone-graph rules' to report.
        if (traderAtStart || !unlockedZone || StartCoinsPayAFirstZone(level, startCoins)) continue;
        faults.push_back({LevelFileName(level, l), "zones",
                          "no zone that starts unlocked has a trader, and the start coins pay for no zone it opens: "
                          "the first coin can never be earned"});
    }
    return faults;
}

}  // namespace Tidewren
