#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentFault.h"
#include "content/ContentProvider.h"

namespace Tidewren {

// The catalog file, as a reference relative to content/.
inline constexpr const char* CatalogReference = "catalog.json";

// What reading the content gave: the catalog, with the authored defaults in
// every field a file leaves out, and every fault met on the way. Content
// with faults is not to be played.
struct ContentReadResult {
    ContentProvider Content;
    std::vector<ContentFault> Faults;
    // False when there was no catalog object to read at all: the content is
    // then all defaults and only Faults says anything.
    bool CatalogRead = false;
    // The fields the files leave out, which keep their defaults, as (file,
    // field): ("catalog.json", "PlayerData.Player.MovementSpeed"). A record
    // left out is listed itself, not its fields.
    std::set<std::pair<std::string, std::string>> AbsentFields;
};

// Whether `field` of `file`, or a record or list it is part of, was left out
// of the file ("zones[1].CoinsToUnlock" when the zone has no CoinsToUnlock,
// or "PlayerData.Player.MovementSpeed" when there is no PlayerData).
bool IsAbsentField(const ContentReadResult& read, const std::string& file, const std::string& field);

// The level files the catalog's LevelDataChain names, in order; entries
// that are not references are left out (reading reports them).
std::vector<std::string> ListLevelReferences(const nlohmann::ordered_json& catalog);

// Reads the catalog document and the level documents it names (by
// reference). A reference missing from `levels` is reported as a missing
// file; one that maps to nothing is a file that already failed to
// load (its fault is the loader's) and is left out of the chain. Unknown
// fields, values of the wrong type and asset references that leave content/
// are faults naming file and field. Every rewarded item of the chain gets
// its ItemId, from 1 in chain order.
ContentReadResult ReadContentProvider(const nlohmann::ordered_json& catalog,
                                      const std::map<std::string, std::optional<nlohmann::ordered_json>>& levels);

// One level document (`reference` names its file in faults and in
// `absentFields`, when given).
LevelConfigData ReadLevelConfigData(const nlohmann::ordered_json& document, const std::string& reference,
                                    std::vector<ContentFault>& faults,
                                    std::set<std::pair<std::string, std::string>>* absentFields = nullptr);

}  // namespace Tidewren
