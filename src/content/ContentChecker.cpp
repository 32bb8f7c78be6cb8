/*
 * Checks game content in two layers: first the rules on the records themselves, then the asset
 * files those records name. CheckContent opens and reads a folder, and CheckReadContent joins the
 * faults of reading, records, assets and sounds into one list. The checks append to a fault vector
 * instead of stopping at the first fault, so one run can show many. Id owners are kept across the
 * whole chain, so zones and farms of different levels are compared as well.
 */
#include "content/ContentChecker.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "engine/assets/AssetDecoders.h"
#include "engine/assets/AssetReference.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/Image.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "content/AssetUses.h"
#include "content/ContentLoading.h"
#include "content/ContentReader.h"
#include "content/FarmRules.h"
#include "content/InteractivePlaneRules.h"
#include "content/LevelGraph.h"
#include "content/AdNetworkRules.h"
#include "content/RewardedItemRules.h"
#include "content/TradeRules.h"
#include "content/FaultText.h"
#include "content/ResourceTypeNames.h"
#include "content/ResourceTypeParser.h"

namespace Tidewren {
namespace {


std::string Indexed(const std::string& path, std::size_t index) { return path + "[" + std::to_string(index) + "]"; }

void CheckPlayer(const PlayerConfigData& player, std::vector<ContentFault>& faults) {
    const std::string file = CatalogReference;
    const std::string at = "PlayerData.Player.";
    auto above = [&](const char* field, float value) {
        // Written as a negated comparison so that NaN, which compares false with everything, is a
        // fault too.
        if (!(value > 0.0f)) faults.push_back({file, at + field, "must be above 0, not " + FaultNumber(value)});
    };
    auto notNegative = [&](const char* field, float value) {
        if (value < 0.0f) faults.push_back({file, at + field, "must not be negative, not " + FaultNumber(value)});
    };
    above("MovementSpeed", player.MovementSpeed);
    if (player.TrailGap < 1) {
        faults.push_back({file, at + "TrailGap", "must be at least 1, not " + std::to_string(player.TrailGap)});
    }
    above("ResourceReceivingMinSpeed", player.ResourceReceivingMinSpeed);
    above("ResourceReceivingMaxSpeed", player.ResourceReceivingMaxSpeed);
    // Equal speeds pass. This test is independent of the two above it: a minimum of 2 with a
    // maximum of -1 gives one fault for the sign and one for the order.
    if (player.ResourceReceivingMaxSpeed < player.ResourceReceivingMinSpeed) {
        faults.push_back({file, at + "ResourceReceivingMaxSpeed",
                          FaultNumber(player.ResourceReceivingMaxSpeed) + " is below ResourceReceivingMinSpeed " +
                              FaultNumber(player.ResourceReceivingMinSpeed)});
    }
    notNegative("ResourceReceivingSpeedAcceleration", player.ResourceReceivingSpeedAcceleration);
    notNegative("ResourceReceivingAmountIncrease", player.ResourceReceivingAmountIncrease);
}

// Where an InstanceID was first seen, across the whole chain.
using IdOwners = std::map<std::uint64_t, std::string>;

// The caller passes separate owner maps for zones and farms, so a zone and a farm may share a
// number. The kind only words the message.
void CheckInstanceId(std::uint64_t id, const std::string& file, const std::string& path, IdOwners& owners,
                     const char* kind, std::vector<ContentFault>& faults) {
    const std::string field = path + ".InstanceID";
    if (id == 0) {
        faults.push_back({file, field, "must not be 0"});
        // A zero id is never entered in the map, so several zeros are each told as zero and not as
        // duplicates of one another.
        return;
    }
    // emplace leaves an existing entry alone, so later duplicates all point to the first owner.
    // With id 7 at zones[0] and zones[2], the fault stands at zones[2].InstanceID and names
    // zones[0].
    const auto [owner, added] = owners.emplace(id, file + ": " + path);
    if (!added) {
        faults.push_back({file, field, std::to_string(id) + " is already the InstanceID of the " + kind + " at " +
                                           owner->second});
    }
}

void CheckResourceTypes(const ZoneConfigData& zone, const std::string& file, const std::string& at,
                        std::vector<ContentFault>& faults) {
    for (std::size_t i = 0; i < zone.HeapDatas.size(); ++i) {
        const ResourceType type = zone.HeapDatas[i].AnimalType;
        // Only a heap has this exemption for None; the farm and plant checks below leave the
        // answer to ResourceTypeParser.
        if (type != ResourceType::None && !ResourceTypeParser::IsAnimalResource(type)) {
            faults.push_back({file, Indexed(at + ".HeapDatas", i) + ".AnimalType",
                              FaultResourceName(type) + " is neither None nor an animal"});
        }
    }
    for (std::size_t i = 0; i < zone.FarmDatas.size(); ++i) {
        const FarmConfigData& farm = zone.FarmDatas[i];
        const std::string path = Indexed(at + ".FarmDatas", i);
        if (!ResourceTypeParser::IsAnimalResource(farm.AnimalType)) {
            faults.push_back({file, path + ".AnimalType", FaultResourceName(farm.AnimalType) + " is not an animal"});
        }
        if (!ResourceTypeParser::IsFoodResource(farm.FoodType)) {
            faults.push_back({file, path + ".FoodType", FaultResourceName(farm.FoodType) + " is not a food"});
        }
    }
    for (std::size_t i = 0; i < zone.PlantsDatas.size(); ++i) {
        const ResourceType type = zone.PlantsDatas[i].FoodType;
        if (!ResourceTypeParser::IsFoodResource(type)) {
            faults.push_back({file, Indexed(at + ".PlantsDatas", i) + ".FoodType", FaultResourceName(type) + " is not a food"});
        }
    }
}

// The graph must be built from this same level, because its reachability flags are read with the
// indexes of the level's zones.
void CheckZoneGraph(const LevelConfigData& level, const LevelGraph& graph, std::vector<ContentFault>& faults) {
    const auto& zones = level.zones;
    const std::string& file = graph.File();
    if (zones.empty()) {
        faults.push_back({file, "zones", "the level has no zone"});
        return;
    }
    // All ids are gathered before the main loop, so a zone may open one that stands later in the
    // list.
    std::set<std::uint64_t> ids;
    for (const auto& zone : zones) ids.insert(zone.InstanceID);
    bool anyUnlocked = false;
    bool anyLast = false;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const ZoneConfigData& zone = zones[i];
        const std::string at = Indexed("zones", i);
        anyUnlocked = anyUnlocked || zone.Unlocked;
        anyLast = anyLast || zone.LastZone;
        for (std::size_t j = 0; j < zone.OpeningZonesIds.size(); ++j) {
            const std::uint64_t id = zone.OpeningZonesIds[j];
            if (!ids.contains(id)) {
                faults.push_back({file, Indexed(at + ".OpeningZonesIds", j), "no zone has InstanceID " + std::to_string(id)});
            }
        }
        // The price matters only for a locked zone; an unlocked one may carry any value here.
        if (!zone.Unlocked && zone.CoinsToUnlock <= 0) {
            faults.push_back({file, at + ".CoinsToUnlock",
                              "a locked zone must cost more than 0 coins, not " + std::to_string(zone.CoinsToUnlock)});
        }
    }
    if (!anyUnlocked) {
        faults.push_back({file, "zones", "no zone starts unlocked"});
        // With no starting zone, the reachability pass would only add follow-on faults for the
        // same cause.
        return;
    }
    // Holds one flag per zone, in the order of the zones.
    const std::vector<bool> reached = graph.Reachable();
    bool lastReached = false;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (!reached[i]) {
            faults.push_back({file, Indexed("zones", i), "no unlocked zone can ever open this zone"});
        } else if (zones[i].LastZone) {
            lastReached = true;
        }
    }
    // A missing mark and a mark that cannot be reached are told apart. If only zones[1] is marked
    // and it is unreached, two faults result: one at zones[1] for the zone, one at zones for the
    // level.
    if (!anyLast) {
        faults.push_back({file, "zones", "no zone is marked LastZone"});
    } else if (!lastReached) {
        faults.push_back({file, "zones", "no zone marked LastZone can ever be opened"});
    }
}

// A template's own fault comes as "templates/x.json: field: message".
ContentFault TemplateFault(const std::string& reference, const std::string& error) {
    // For the reference "templates/x.json", the error "templates/x.json: Scale: not a number"
    // becomes the field "Scale" with the message "not a number".
    std::string rest = error;
    const std::string prefix = reference + ": ";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An error without the prefix is kept whole.
    if (rest.rfind(prefix, 0) == 0) rest = rest.substr(prefix.size());
    // Only the first separator splits, so the message itself may contain more colons. Without one
    // there is no field to name, and the whole text is the message.
    const std::size_t split = rest.find(": ");
    if (split == std::string::npos) return {reference, "(top level)", rest};
    return {reference, rest.substr(0, split), rest.substr(split + 2)};
}

// A level file may stand at several places of the chain, but never right
// after itself, the last place being followed by the first: the save taken
// as a level ends holds its open zones and farms, and the next start loads
// that record into the level that follows. Levels made without a file
// (Reference empty) are all different.
void CheckChainRepeats(const std::vector<LevelConfigData>& chain, std::vector<ContentFault>& faults) {
    // A lone level would be its own neighbour through the wrap below and always be reported.
    if (chain.size() < 2) return;
    for (std::size_t l = 0; l < chain.size(); ++l) {
        // In a chain of three, l = 2 gives next = 0, which pairs the last level with the first.
        const std::size_t next = (l + 1) % chain.size();
        const std::string& file = chain[l].Reference;
        if (file.empty() || file != chain[next].Reference) continue;
        faults.push_back({CatalogReference, IndexedField("LevelDataChain", next),
                          file + " follows itself in the chain: the save taken as " +
                              IndexedField("LevelDataChain", l) + " ends would open its zones here"});
    }
}

// A level file at several places of the chain breaks its rules at each:
// every fault is told once, where it came first.
void KeepFirstOfEach(std::vector<ContentFault>& faults) {
    std::vector<ContentFault> once;
    for (ContentFault& fault : faults) {
        // The linear search needs only equality and keeps the faults in their first order, which
        // sorting would lose. The comparison must come before the move, which empties the source.
        if (std::find(once.begin(), once.end(), fault) == once.end()) once.push_back(std::move(fault));
    }
    faults = std::move(once);
}

// A rule broken by a field the file left out says so first: the value it
// names is only the default ("must be above 0, not 0" of a speed nobody
// wrote is "missing (must be above 0)").
ContentFault NamedIfMissing(const ContentReadResult& read, ContentFault fault) {
    if (!IsAbsentField(read, fault.File, fault.Field)) return fault;
    // The rule messages put the offending value last, after ", not ", and this cut relies on that
    // wording. "must be at least 1, not 0" becomes "missing (must be at least 1)", while "must not
    // be 0" has no such part and is kept whole.
    const std::size_t value = fault.Message.rfind(", not ");
    const std::string rule = value == std::string::npos ? fault.Message : fault.Message.substr(0, value);
    fault.Message = "missing (" + rule + ")";
    return fault;
}

}  // namespace

// Needs no files, only the records. An empty chain is a fault but does not end the check, since
// the player and settings rules can still be tested.
std::vector<ContentFault> CheckContentRecords(const ContentProvider& content) {
    std::vector<ContentFault> faults;
    if (content.LevelDataChain.empty()) {
        faults.push_back({CatalogReference, "LevelDataChain", "the chain holds no level"});
    }
    CheckPlayer(content.PlayerData.Player, faults);
    CheckChainRepeats(content.LevelDataChain, faults);
    IdOwners zoneIds;
    IdOwners farmIds;
    // A file named again in the chain is the same level again: its ids are
    // its own, and its rules were checked where it came first.
    std::set<std::string> checkedFiles;
    for (std::size_t l = 0; l < content.LevelDataChain.size(); ++l) {
        const LevelConfigData& level = content.LevelDataChain[l];
        // insert reports false for a name already seen, and the level is skipped. Levels with an
        // empty Reference cannot be matched by name, so each of them is checked.
        if (!level.Reference.empty() && !checkedFiles.insert(level.Reference).second) continue;
        const LevelGraph graph(level, l);
        const std::string& file = graph.File();
        for (std::size_t i = 0; i < level.zones.size(); ++i) {
            const ZoneConfigData& zone = level.zones[i];
            const std::string at = Indexed("zones", i);
            CheckInstanceId(zone.InstanceID, file, at, zoneIds, "zone", faults);
            for (std::size_t f = 0; f < zone.FarmDatas.size(); ++f) {
                CheckInstanceId(zone.FarmDatas[f].InstanceID, file, Indexed(at + ".FarmDatas", f), farmIds, "farm", faults);
            }
            CheckResourceTypes(zone, file, at, faults);
        }
        CheckZoneGraph(level, graph, faults);
    }
    for (auto& fault : CheckFarmRecords(content)) faults.push_back(std::move(fault));
    for (auto& fault : CheckTradeRecords(content)) faults.push_back(std::move(fault));
    for (auto& fault : CheckRewardedItemRecords(content)) faults.push_back(std::move(fault));
    for (auto& fault : CheckAdNetworkRecords(content)) faults.push_back(std::move(fault));
    // The four calls above get the whole content and know nothing of checkedFiles, so a fault they
    // tell again for a repeated level is dropped here.
    KeepFirstOfEach(faults);
    return faults;
}

std::vector<ContentFault> CheckContentFiles(const ContentProvider& content, const Engine::IContentFiles& files,
                                            const Engine::ComponentRegistry& registry) {
    std::vector<ContentFault> faults;
    // Each file is read once, however often it is named; a missing one is
    // named at each use.
    std::set<std::string> reported;
    // The two sets differ in effect: a name in reported is settled and its later uses are skipped,
    // while a name in missing is not read again but still gives a fault at each use.
    std::set<std::string> missing;
    for (const AssetUse& use : ListAssetUses(content)) {
        const std::string& reference = use.Ref->Path;
        if (!use.Ref->IsSet()) {
            faults.push_back({use.File, use.Field, "no asset given"});
            continue;
        }
        if (reported.contains(reference)) continue;
        std::optional<std::string> bytes;
        // For a file known to be missing, bytes stays empty and control falls to the "no file"
        // branch without another read.
        if (!missing.contains(reference)) {
            try {
                bytes = files.Read(reference, MaxContentFileBytes);
            } catch (const Engine::AssetReferenceError& error) {
                // The reference itself is at fault, so the fault names the field that holds it. It
                // enters neither set, so another use of the same reference is told at its own
                // place.
                faults.push_back({use.File, use.Field, error.what()});
                continue;
            } catch (const Engine::FileTooLargeError& error) {
                // From here on the fault belongs to the file and not to the field naming it, so
                // one report is enough for all its uses.
                reported.insert(reference);
                faults.push_back(OversizedContentFault(reference, error.Size()));
                continue;
            } catch (const std::runtime_error& error) {
                reported.insert(reference);
                faults.push_back({reference, "(top level)", error.what()});
                continue;
            }
        }
        if (!bytes) {
            missing.insert(reference);
            faults.push_back({use.File, use.Field, "no file \"" + reference + "\""});
            continue;
        }
        // Marked before decoding, so a file that fails to decode is told once and not at each use.
        reported.insert(reference);
        if (use.Kind == AssetKind::Template) {
            // Stays empty when parsing throws, so the plane rules below see only a template that
            // was read completely.
            std::optional<Engine::ObjectTemplate> read;
            try {
                read = Engine::ParseObjectTemplate(*bytes, reference, registry);
            } catch (const std::exception& decodeError) {
                faults.push_back(TemplateFault(reference, decodeError.what()));
            }
            if (read) {
                for (auto& fault : CheckInteractivePlanes(*read)) faults.push_back(std::move(fault));
            }
        } else {
            try {
                const Engine::Image image = Engine::DecodePng(*bytes, files.WhereIs(reference));
                // A picture can decode without error and still have no pixels, hence the separate
                // test of its size.
                if (image.Width <= 0 || image.Height <= 0) faults.push_back({reference, "(top level)", "the picture is empty"});
            } catch (const std::runtime_error& readError) {
                faults.push_back({reference, "(top level)", std::string("not a readable PNG picture: ") + readError.what()});
            }
        }
    }
    return faults;
}

std::vector<ContentFault> CheckReadContent(const ContentReadResult& read, const Engine::IContentFiles& files,
                                           const Engine::ComponentRegistry& registry) {
    // Reading faults come first in the list, ahead of those found by the rules.
    std::vector<ContentFault> faults = read.Faults;
    // Without a catalog every rule would only repeat that it is missing.
    if (!read.CatalogRead) return faults;
    // Only record faults are reworded for missing fields, as they alone can complain of a default
    // value. The lookup goes by file and field, so a rule must spell its path the way the reader
    // does.
    for (auto& fault : CheckContentRecords(read.Content)) faults.push_back(NamedIfMissing(read, std::move(fault)));
    for (auto& fault : CheckContentFiles(read.Content, files, registry)) faults.push_back(std::move(fault));
    for (auto& fault : CheckSoundFiles(read.Content.Sounds, files)) faults.push_back(std::move(fault));
    // A second pass, because CheckContentRecords removed repeats only within its own list, and the
    // joined lists or the rewording may bring new ones.
    KeepFirstOfEach(faults);
    return faults;
}

std::vector<std::string> CheckContent(const std::filesystem::path& contentRoot,
                                      const Engine::ComponentRegistry& registry) {
    // The same opened folder serves both reading and checking, so the records and the assets they
    // name come from one root.
    const auto files = Engine::OpenContentFolder(contentRoot);
    return FaultLines(CheckReadContent(ReadContentFiles(*files), *files, registry));
}

}  // namespace Tidewren
