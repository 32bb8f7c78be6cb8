/*
 * Checks the text form of the settings in both directions: SettingsText writes it, and
 * ParseSettings reads it back or throws SettingsDamaged. Counted and Switched build the expected
 * values, each filling one half and leaving the other at its defaults. Text that leaves something
 * out is completed with defaults, while a known field with the wrong kind of value gets the whole
 * text refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "save/SettingsFile.h"

namespace {

using Tidewren::GuidanceStep;
using Tidewren::ParseSettings;
using Tidewren::Settings;
using Tidewren::SettingsDamaged;

// The arguments stand in the order of the written keys: zonesPaid, farmsSupplied, traderSales,
// shipsBoarded.
Settings Counted(std::int32_t zones, std::int32_t farms, std::int32_t sales, std::int32_t ships) {
    Settings settings;
    settings.Guidance.DoneOf(GuidanceStep::PayZone) = zones;
    settings.Guidance.DoneOf(GuidanceStep::SupplyFarm) = farms;
    settings.Guidance.DoneOf(GuidanceStep::SellAtTrader) = sales;
    settings.Guidance.DoneOf(GuidanceStep::BoardShip) = ships;
    return settings;
}

Settings Switched(bool sound, bool haptics) {
    Settings settings;
    settings.Switches = {.Sound = sound, .Haptics = haptics};
    return settings;
}

TEST(SettingsFileTest, TheTextNamesEveryCountAndSwitchAndReadsBackTheSame) {
    // 2147483647 is the largest std::int32_t, so the top of the range has to survive both
    // directions; one more is refused in the damaged cases.
    Settings settings = Counted(1, 2, 0, 2147483647);
    settings.Switches.Haptics = false;
    const std::string text = Tidewren::SettingsText(settings);
    EXPECT_EQ(text,
              R"({"guidance":{"zonesPaid":1,"farmsSupplied":2,"traderSales":0,"shipsBoarded":2147483647},)"
              R"("switches":{"sound":true,"haptics":false}})"
              "\n");
    EXPECT_EQ(ParseSettings(text), settings);
    for (const bool sound : {false, true}) {
        for (const bool haptics : {false, true}) {
            EXPECT_EQ(ParseSettings(Tidewren::SettingsText(Switched(sound, haptics))), Switched(sound, haptics));
        }
    }
}

TEST(SettingsFileTest, ANewInstallHasSoundAndHapticsOn) {
    EXPECT_EQ(Settings{}.Switches, (Tidewren::SwitchSettings{.Sound = true, .Haptics = true}));
}

// What a later version may write, or an older one left out, reads as far as
// this game knows it.
TEST(SettingsFileTest, LeftOutPartsKeepTheirDefaultsAndUnknownOnesArePassedOver) {
    // A known name counts only in its own place. In the fourth case sound and haptics stand at the
    // top level instead of under switches, so both are passed over and only zonesPaid is read, as
    // 1.
    const struct {
        const char* Text;
        Settings Expected;
    } cases[] = {
        {"{}", Counted(0, 0, 0, 0)},
        {R"({"guidance":{}})", Counted(0, 0, 0, 0)},
        {R"({"guidance":{"traderSales":2}})", Counted(0, 0, 2, 0)},
        {R"({"sound":true,"guidance":{"zonesPaid":1,"hints":[1]},"haptics":{"on":false}})", Counted(1, 0, 0, 0)},
        {R"({"switches":{}})", Switched(true, true)},
        {R"({"switches":{"haptics":false}})", Switched(true, false)},
        {R"({"switches":{"sound":false,"music":false,"volume":0.5}})", Switched(false, true)},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSettings(c.Text), c.Expected) << c.Text;
}

TEST(SettingsFileTest, ADamagedFileIsRefusedNamingTheFieldAtFault) {
    // Field is the path that the message must begin with. A missing guidance is accepted but a
    // null one is not; counts must be whole numbers from 0 to 2147483647, and switches must be
    // true or false, so 1 is refused for sound.
    const struct {
        const char* Text;
        const char* Field;
    } cases[] = {
        {"", "(top level)"},
        {R"({"guidance":{"zonesPaid":1)", "(top level)"},
        {"[1, 2]", "(top level)"},
        {R"("guidance")", "(top level)"},
        {R"({"guidance":[0,0]})", "guidance"},
        {R"({"guidance":null})", "guidance"},
        {R"({"guidance":{"zonesPaid":-1}})", "guidance.zonesPaid"},
        {R"({"guidance":{"farmsSupplied":1.5}})", "guidance.farmsSupplied"},
        {R"({"guidance":{"traderSales":"2"}})", "guidance.traderSales"},
        {R"({"guidance":{"shipsBoarded":2147483648}})", "guidance.shipsBoarded"},
        {R"({"guidance":{"shipsBoarded":1e999}})", "guidance.shipsBoarded"},
        {R"({"switches":true})", "switches"},
        {R"({"switches":{"sound":1}})", "switches.sound"},
        {R"({"switches":{"sound":"off"}})", "switches.sound"},
        {R"({"switches":{"haptics":null}})", "switches.haptics"},
        {R"({"guidance":{},"switches":{"sound":true,"haptics":[false]}})", "switches.haptics"},
    };
    for (const auto& c : cases) {
        try {
            ParseSettings(c.Text);
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const SettingsDamaged& error) {
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means that the message begins with the path.
            EXPECT_EQ(std::string(error.what()).rfind(c.Field, 0), 0u) << c.Text << " -> " << error.what();
        }
    }
}

}  // namespace
