/*
 * Converts the settings to the JSON text of their file and back. Both directions use the same name
 * constants, so a member is read under the name it was written with. Reading starts from the
 * defaults and overwrites only what the text holds. A value it refuses ends the reading with
 * SettingsDamaged, which names the place, so the caller never gets half-read settings.
 */
#include "save/SettingsFile.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace Tidewren {
namespace {

using Json = nlohmann::ordered_json;

// The members of the guidance section, one per GuidanceStep in its order.
constexpr std::array<const char*, GuidanceStepCount> GuidanceNames = {"zonesPaid", "farmsSupplied", "traderSales",
                                                                     "shipsBoarded"};

// The members of the switches section.
constexpr const char* SoundName = "sound";
constexpr const char* HapticsName = "haptics";

// Null means the section is absent, which is allowed. Otherwise the pointer leads into `settings`
// and is valid only while that JSON value lives unchanged.
const Json* Section(const Json& settings, const char* name) {
    const auto found = settings.find(name);
    if (found == settings.end()) return nullptr;
    if (!found->is_object()) throw SettingsDamaged(std::string(name) + ": not an object");
    return &*found;
}

std::int32_t Count(const Json& value, const std::string& field) {
    // The parser stores -1 as signed and 1.0 as floating point, so both are refused. The value is
    // compared as 64 bits before it is narrowed: 2147483648 is refused instead of turning
    // negative.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    throw SettingsDamaged(field + ": not a whole number from 0 to 2147483647");
}

void ReadSwitch(const Json& switches, const char* name, bool& value) {
    const auto found = switches.find(name);
    // `value` keeps what the caller put in it, which is the default.
    if (found == switches.end()) return;
    if (!found->is_boolean()) throw SettingsDamaged(std::string("switches.") + name + ": not true or false");
    value = found->get<bool>();
}

}  // namespace

std::string SettingsText(const Settings& settings) {
    // ordered_json keeps the order of insertion, so equal settings give equal text.
    Json guidance = Json::object();
    for (std::size_t i = 0; i < GuidanceStepCount; ++i) guidance[GuidanceNames[i]] = settings.Guidance.Done[i];
    Json text = Json::object();
    text["guidance"] = std::move(guidance);
    Json switches = Json::object();
    switches[SoundName] = settings.Switches.Sound;
    switches[HapticsName] = settings.Switches.Haptics;
    text["switches"] = std::move(switches);
    return text.dump() + "\n";
}

Settings ParseSettings(std::string_view text) {
    Json json;
    try {
        json = Engine::ParseJsonText<Json>(text);
    } catch (const Engine::JsonNumberRangeError& error) {
        throw SettingsDamaged((error.Field().empty() ? std::string("(top level)") : error.Field()) + ": " +
                              error.Reason());
    } catch (const nlohmann::json::exception& error) {
        throw SettingsDamaged(std::string("(top level): not JSON: ") + error.what());
    }
    if (!json.is_object()) throw SettingsDamaged("(top level): not an object");
    Settings settings;
    if (const Json* guidance = Section(json, "guidance")) {
        for (std::size_t i = 0; i < GuidanceStepCount; ++i) {
            const auto found = guidance->find(GuidanceNames[i]);
            if (found == guidance->end()) continue;
            settings.Guidance.Done[i] = Count(*found, std::string("guidance.") + GuidanceNames[i]);
        }
    }
    if (const Json* switches = Section(json, "switches")) {
        ReadSwitch(*switches, SoundName, settings.Switches.Sound);
        ReadSwitch(*switches, HapticsName, settings.Switches.Haptics);
    }
    return settings;
}

}  // namespace Tidewren
