/*
 * Turns the game's save record into JSON and back, and can also write the same text straight into
 * a string without a JSON tree. FromSaveJson resets the record and passes its parts to helpers
 * that store a value, skip a table entry with a warning, or throw through Damaged. ToSaveJson and
 * WriteSaveText must agree byte for byte, so a member added, renamed or moved in one needs the
 * same change in the other, and its reading in FromSaveJson.
 */
#include "save/GameSaveDataJson.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <limits>

#include "content/ResourceTypeNames.h"

namespace Tidewren {
namespace {

using Json = nlohmann::ordered_json;

// Puts the member's path into the message, as in "save member Ads is not an object", and never
// returns, so callers go on as if the check had passed.
[[noreturn]] void Damaged(const std::string& member, const std::string& what) {
    throw SaveDamagedError("save member " + member + " " + what);
}

// A non-negative 32-bit integer, as LevelIndex and LevelCount must be.
std::int32_t Count(const Json& json, const std::string& member) {
    if (!json.is_number_integer()) Damaged(member, "is not an integer");
    // The unsigned case is compared as 64-bit unsigned first, so a number above the signed range
    // cannot turn negative on the way. 3000000000 fails there, while -1 fails in the signed
    // branch.
    if (json.is_number_unsigned() ? json.get<std::uint64_t>() > 2147483647u
                                  : (json.get<std::int64_t>() < 0 || json.get<std::int64_t>() > 2147483647)) {
        Damaged(member, "is outside 0..2147483647");
    }
    return static_cast<std::int32_t>(json.get<std::int64_t>());
}

// Accepts the text only if all of it is digits and fits 64 bits: "12" gives 12, while "", "12a",
// "-1" and a number too large give nothing. Leading zeros pass, so "007" gives 7.
std::optional<std::uint64_t> UnsignedDecimal(const std::string& text) {
    std::uint64_t value = 0;
    if (text.empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A number held as signed is accepted as long as it is not negative; the index serves only the
// error message.
std::uint64_t ZoneId(const Json& json, std::size_t index) {
    if (!json.is_number_integer() || (!json.is_number_unsigned() && json.get<std::int64_t>() < 0)) {
        Damaged("UnlockedZonesIDs[" + std::to_string(index) + "]", "is not an unsigned integer");
    }
    return json.get<std::uint64_t>();
}

bool Boolean(const Json& json, const std::string& member) {
    if (!json.is_boolean()) Damaged(member, "is not true or false");
    return json.get<bool>();
}

void ReadResources(const Json& json, GameSaveData& record, Engine::ILog& log) {
    // Null leaves the optional empty, whereas an empty object gives a present but empty list.
    // Writing keeps the two apart as well.
    if (json.is_null()) return;
    if (!json.is_object()) Damaged("ResourcesAmount", "is not an object");
    auto& amounts = record.ResourcesAmount.emplace();
    for (const auto& [name, amount] : json.items()) {
        // The type is checked before the name, so a fraction or a string throws even under an
        // unknown resource name.
        if (!amount.is_number_integer()) Damaged("ResourcesAmount." + name, "is not an integer");
        const auto type = ParseResourceType(name);
        if (!type) {
            log.Warning("save: skipped the amount of unknown resource \"" + name + "\"");
            continue;
        }
        // An unsigned amount above the limit becomes the largest signed value, so that the range
        // check below throws. Converted directly, 18446744073709551615 would become -1 and be
        // skipped as a negative amount instead.
        const std::int64_t value = amount.is_number_unsigned() && amount.get<std::uint64_t>() > 2147483647u
                                       ? std::numeric_limits<std::int64_t>::max()
                                       : amount.get<std::int64_t>();
        if (value < 0) {
            log.Warning("save: skipped the negative amount of " + name);
            continue;
        }
        if (value > 2147483647) Damaged("ResourcesAmount." + name, "is beyond 2147483647");
        amounts.emplace_back(*type, static_cast<std::int32_t>(value));
    }
}

void ReadFarms(const Json& json, GameSaveData& record, Engine::ILog& log) {
    if (json.is_null()) return;
    if (!json.is_object()) Damaged("FarmSaveDatas", "is not an object");
    auto& farms = record.FarmSaveDatas.emplace();
    for (const auto& [key, farm] : json.items()) {
        const auto id = UnsignedDecimal(key);
        if (!id) {
            log.Warning("save: skipped the farm with key \"" + key + "\", not an unsigned number");
            continue;
        }
        const std::string member = "FarmSaveDatas." + key;
        if (!farm.is_object()) Damaged(member, "is not an object");
        FarmSaveData data;
        // A missing member keeps the default of FarmSaveData, while one that is present with the
        // wrong type throws, named for example "FarmSaveDatas.3.Built".
        if (auto it = farm.find("Built"); it != farm.end()) data.Built = Boolean(*it, member + ".Built");
        if (auto it = farm.find("CollectedAnimalsAmount"); it != farm.end()) {
            data.CollectedAnimalsAmount = Count(*it, member + ".CollectedAnimalsAmount");
        }
        // Keys that parse to the same number share one entry and the later one wins, as with "7"
        // and then "007".
        farms[*id] = data;
    }
}

}  // namespace

// The members of an ordered_json keep the order in which they are first assigned, so the order of
// these statements is the order in the file.
Json ToSaveJson(const GameSaveData& record) {
    Json json;
    json["Version"] = record.Version ? Json(*record.Version) : Json(nullptr);
    json["LevelIndex"] = record.LevelIndex;
    json["LevelCount"] = record.LevelCount;
    if (record.ResourcesAmount) {
        // Starting from an explicit object makes an empty list come out as {}; a default Json
        // would come out as null and be read back as absent.
        Json amounts = Json::object();
        for (const auto& [type, amount] : *record.ResourcesAmount) amounts[std::string(ResourceTypeName(type))] = amount;
        json["ResourcesAmount"] = std::move(amounts);
    } else {
        json["ResourcesAmount"] = nullptr;
    }
    json["UnlockedZonesIDs"] = record.UnlockedZonesIDs ? Json(*record.UnlockedZonesIDs) : Json(nullptr);
    if (record.FarmSaveDatas) {
        Json farms = Json::object();
        for (const auto& [id, farm] : *record.FarmSaveDatas) {
            Json entry;
            entry["Built"] = farm.Built;
            entry["CollectedAnimalsAmount"] = farm.CollectedAnimalsAmount;
            // JSON keys must be strings, so the id goes out as decimal digits, which
            // UnsignedDecimal turns back into the number.
            farms[std::to_string(id)] = std::move(entry);
        }
        json["FarmSaveDatas"] = std::move(farms);
    } else {
        json["FarmSaveDatas"] = nullptr;
    }
    if (record.Ads) {
        Json ads;
        ads["FirstInterstitialMilestoneWasPassed"] = record.Ads->FirstInterstitialMilestoneWasPassed;
        json["Ads"] = std::move(ads);
    } else {
        json["Ads"] = nullptr;
    }
    return json;
}

namespace {

template <class T>
void AppendNumber(std::string& out, T value) {
    // The longest 64-bit integer takes 20 characters, sign included, so the conversion always fits
    // and error needs no check. to_chars adds no terminator, hence the append up to end.
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// A string as dump writes it. Printable ASCII without quotes or backslashes
// stands as it is; anything else (escapes, UTF-8, bytes that are not UTF-8)
// is left to the library, which is rare enough to cost what it costs.
void AppendString(std::string& out, std::string_view text) {
    // Bytes above 0x7F fail this test whether char is signed or not: they are either negative, and
    // so below 0x20, or not below 0x7F.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    if (!plain) {
        out += Json(std::string(text)).dump();
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

void WriteSaveText(const GameSaveData& record, std::string& out) {
    // Clearing first also drops the partial text that an earlier call leaves behind if
    // AppendString throws.
    out.clear();
    out += "{\"Version\":";
    if (record.Version) {
        AppendString(out, *record.Version);
    } else {
        out += "null";
    }
    out += ",\"LevelIndex\":";
    AppendNumber(out, record.LevelIndex);
    out += ",\"LevelCount\":";
    AppendNumber(out, record.LevelCount);
    out += ",\"ResourcesAmount\":";
    if (record.ResourcesAmount) {
        // An object: a name given twice keeps its first place and its last amount.
        const auto& amounts = *record.ResourcesAmount;
        out += '{';
        bool first = true;
        for (std::size_t i = 0; i < amounts.size(); ++i) {
            const ResourceType type = amounts[i].first;
            // Entries are matched by name rather than by enumeration value, because the name is
            // the key in the JSON object.
            const auto earlier = [&amounts, i, type] {
                for (std::size_t j = 0; j < i; ++j) {
                    if (ResourceTypeName(amounts[j].first) == ResourceTypeName(type)) return true;
                }
                return false;
            };
            if (earlier()) continue;
            std::int32_t amount = amounts[i].second;
            // Looks ahead for the last amount under the same name. Entries A 5, B 2, A 7 come out
            // as A 7, B 2, just as repeated assignment gives in ToSaveJson. Scanning the list
            // again needs no extra storage, at a cost that grows with the square of its length.
            for (std::size_t j = i + 1; j < amounts.size(); ++j) {
                if (ResourceTypeName(amounts[j].first) == ResourceTypeName(type)) amount = amounts[j].second;
            }
            if (!first) out += ',';
            first = false;
            AppendString(out, ResourceTypeName(type));
            out += ':';
            AppendNumber(out, amount);
        }
        out += '}';
    } else {
        out += "null";
    }
    out += ",\"UnlockedZonesIDs\":";
    if (record.UnlockedZonesIDs) {
        out += '[';
        // Ids are written in list order, repeats included.
        for (std::size_t i = 0; i < record.UnlockedZonesIDs->size(); ++i) {
            if (i > 0) out += ',';
            AppendNumber(out, (*record.UnlockedZonesIDs)[i]);
        }
        out += ']';
    } else {
        out += "null";
    }
    out += ",\"FarmSaveDatas\":";
    if (record.FarmSaveDatas) {
        out += '{';
        bool first = true;
        // Walks the same container as ToSaveJson does, so the farms come out in the same order.
        for (const auto& [id, farm] : *record.FarmSaveDatas) {
            if (!first) out += ',';
            first = false;
            out += '"';
            AppendNumber(out, id);
            out += "\":{\"Built\":";
            AppendBool(out, farm.Built);
            out += ",\"CollectedAnimalsAmount\":";
            AppendNumber(out, farm.CollectedAnimalsAmount);
            out += '}';
        }
        out += '}';
    } else {
        out += "null";
    }
    out += ",\"Ads\":";
    if (record.Ads) {
        out += "{\"FirstInterstitialMilestoneWasPassed\":";
        AppendBool(out, record.Ads->FirstInterstitialMilestoneWasPassed);
        out += '}';
    } else {
        out += "null";
    }
    out += "}\n";
}

void FromSaveJson(const Json& json, GameSaveData& record, Engine::ILog& log) {
    if (!json.is_object()) throw SaveDamagedError("the save file does not hold an object");
    // Follows the object check, so a file of another kind leaves the caller's record as it was. A
    // throw further down leaves it partly filled.
    record = GameSaveData{};
    if (auto it = json.find("Version"); it != json.end() && !it->is_null()) {
        if (!it->is_string()) Damaged("Version", "is not a string");
        record.Version = it->get<std::string>();
    }
    // Unlike Version and the tables, the two level numbers may be missing but not null: Count
    // refuses null as no integer.
    if (auto it = json.find("LevelIndex"); it != json.end()) record.LevelIndex = Count(*it, "LevelIndex");
    if (auto it = json.find("LevelCount"); it != json.end()) record.LevelCount = Count(*it, "LevelCount");
    if (auto it = json.find("ResourcesAmount"); it != json.end()) ReadResources(*it, record, log);
    if (auto it = json.find("UnlockedZonesIDs"); it != json.end() && !it->is_null()) {
        if (!it->is_array()) Damaged("UnlockedZonesIDs", "is not an array");
        // A present array gives a present list even when it is empty, and one bad id refuses the
        // whole record rather than being skipped.
        auto& ids = record.UnlockedZonesIDs.emplace();
        for (std::size_t i = 0; i < it->size(); ++i) ids.push_back(ZoneId((*it)[i], i));
    }
    if (auto it = json.find("FarmSaveDatas"); it != json.end()) ReadFarms(*it, record, log);
    if (auto it = json.find("Ads"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) Damaged("Ads", "is not an object");
        AdsSaveData ads;
        if (auto flag = it->find("FirstInterstitialMilestoneWasPassed"); flag != it->end()) {
            ads.FirstInterstitialMilestoneWasPassed = Boolean(*flag, "Ads.FirstInterstitialMilestoneWasPassed");
        }
        // Assigned after the flag has been checked; an empty Ads object still counts as present,
        // with the flag at its default.
        record.Ads = ads;
    }
}

}  // namespace Tidewren
