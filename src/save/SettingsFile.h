#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tidewren {

// The kinds of step the goal pointer shows the way to.
enum class GuidanceStep : std::uint8_t {
    PayZone,
    SupplyFarm,
    SellAtTrader,
    BoardShip,
};
inline constexpr std::size_t GuidanceStepCount = 4;

// How many steps of each kind the player has done in this install.
struct GuidanceSettings {
    std::array<std::int32_t, GuidanceStepCount> Done{};

    std::int32_t DoneOf(GuidanceStep step) const { return Done[static_cast<std::size_t>(step)]; }
    std::int32_t& DoneOf(GuidanceStep step) { return Done[static_cast<std::size_t>(step)]; }
    bool operator==(const GuidanceSettings&) const = default;
};

// What the player switched on or off in the settings panel; a new install
// has everything on.
struct SwitchSettings {
    bool Sound = true;
    bool Haptics = true;
    bool operator==(const SwitchSettings&) const = default;
};

// What belongs to the install rather than to a game's progress: kept apart
// from the save, so that a fresh save keeps it and the other way round.
struct Settings {
    GuidanceSettings Guidance;
    SwitchSettings Switches;
    bool operator==(const Settings&) const = default;
};

inline constexpr std::string_view SettingsFileName = "settings.json";
// A settings file takes a hundred bytes; a larger one is damaged.
inline constexpr std::uintmax_t MaxSettingsFileBytes = 64 * 1024;

// A settings file the game cannot use, naming the field at fault.
class SettingsDamaged : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's text: one JSON object and a line end,
//   {"guidance":{"zonesPaid":1,"farmsSupplied":2,"traderSales":0,"shipsBoarded":0},
//    "switches":{"sound":true,"haptics":false}}
// Sections and their members are named, so that later ones join as members
// of their own.
std::string SettingsText(const Settings& settings);

// The settings a file's text holds. A section, count or switch left out keeps
// its default (a count 0, a switch on), and members the game does not know
// are passed over (a later version's). Anything else throws SettingsDamaged:
// text that is not JSON, a section that is not an object, a count that is not
// a whole number from 0 to 2147483647, a switch that is not true or false.
Settings ParseSettings(std::string_view text);

}  // namespace Tidewren
