#pragma once

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ILog.h"
#include "content/GameSaveData.h"

namespace Tidewren {

// A save file whose record cannot be trusted: a known member of the wrong
// type or out of its range. The message names the member.
class SaveDamagedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The save file's form of the record: members in declaration order, absent
// parts as null, resources by member name, farm keys as decimal digits.
nlohmann::ordered_json ToSaveJson(const GameSaveData& record);

// Replaces `out` with the save file's text of the record, byte for byte
// ToSaveJson(record).dump() and one line end, written straight into `out`'s
// storage: a store that keeps `out` from save to save allocates nothing for
// it once it is large enough. Throws as dump does for a version that is not
// valid UTF-8.
void WriteSaveText(const GameSaveData& record, std::string& out);

// Reads a record back. Members the record lacks are ignored and missing ones
// keep their defaults. A wrong type or range in a known member throws
// SaveDamagedError; only single table entries are skipped, with a warning in
// `log`: an unknown resource name or a negative amount in ResourcesAmount, a
// FarmSaveDatas key that is not an unsigned decimal.
void FromSaveJson(const nlohmann::ordered_json& json, GameSaveData& record, Engine::ILog& log);

}  // namespace Tidewren
