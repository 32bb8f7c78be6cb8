/*
 * Checks the rewarded items of every level in the chain and reports each problem with its file and
 * field path. Both checks share one walk, ForEachItem, and differ in the callback that judges an
 * item. Results therefore come in level, zone, item order, and an empty list means nothing was
 * found.
 */
#include "content/RewardedItemRules.h"

#include <functional>
#include <string>

#include "content/FaultText.h"
#include "content/LevelFileName.h"

namespace Tidewren {
namespace {

// Calls `visit(file, field path, record)` for every rewarded item of the chain.
void ForEachItem(
    const ContentProvider& content,
    const std::function<void(const std::string&, const std::string&, const RewardedItemConfigData&)>& visit) {
    // The index l goes to LevelFileName along with the level, so it must remain the position in
    // the chain.
    for (std::size_t l = 0; l < content.LevelDataChain.size(); ++l) {
        const LevelConfigData& level = content.LevelDataChain[l];
        const std::string file = LevelFileName(level, l);
        for (std::size_t z = 0; z < level.zones.size(); ++z) {
            const auto& items = level.zones[z].RewardedItemsDatas;
            for (std::size_t i = 0; i < items.size(); ++i) {
                // The path is a temporary that lives only for this call, so a visitor must copy it
                // to keep it. The first item of the third zone gives
                // "zones[2].RewardedItemsDatas[0]".
                visit(file, "zones[" + std::to_string(z) + "].RewardedItemsDatas[" + std::to_string(i) + "]",
                      items[i]);
            }
        }
    }
}

}  // namespace

std::vector<ContentFault> CheckRewardedItemRecords(const ContentProvider& content) {
    std::vector<ContentFault> faults;
    ForEachItem(
        content, [&](const std::string& file, const std::string& at, const RewardedItemConfigData& item) {
            // The three tests are independent, so one item can add up to three faults. A Cooldown
            // of 3 is reported and 4 passes; an amount of 0 passes too.
            if (item.Cooldown < MinimumRewardedCooldown) {
                faults.push_back({file, at + ".Cooldown",
                                  "must be at least " + std::to_string(MinimumRewardedCooldown) +
                                      " seconds (the item vanishes 3.2 s after it opens), not " +
                                      std::to_string(item.Cooldown)});
            }
            if (item.RewardedAmount < 0) {
                faults.push_back({file, at + ".RewardedAmount",
                                  "must not be negative, not " + std::to_string(item.RewardedAmount)});
            }
            if (item.BaseAmount < 0) {
                faults.push_back({file, at + ".BaseAmount",
                                  "must not be negative, not " + std::to_string(item.BaseAmount)});
            }
        });
    return faults;
}

std::vector<ContentFault> CheckRewardedItemKinds(const ContentProvider& content) {
    std::vector<ContentFault> warnings;
    ForEachItem(content,
                [&](const std::string& file, const std::string& at, const RewardedItemConfigData& item) {
                    // The lookup is null for None, Block and Crystal, whose table rows name no
                    // rewarded item, and for a number that is no member.
                    if (content.RewardedItems.GetPrefabRefByResourceType(item.ResourceType) == nullptr) {
                        warnings.push_back({file, at + ".ResourceType",
                                            "no rewarded item hands out " +
                                                FaultResourceName(item.ResourceType) + ": it makes nothing"});
                    }
                });
    return warnings;
}

}  // namespace Tidewren
