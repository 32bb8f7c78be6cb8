/*
 * Tests the sound catalog from three sides. The shipped folder must load with files for the
 * effects the game plays. A parsed sounds.json is then altered in memory, one fault per case, and
 * handed to the reader alone. Last, a scratch copy of the whole folder is broken on disk and run
 * through the content checker, which also looks at the files behind the references. Both tables
 * compare the reported fault lines with expected beginnings.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/ContentChecker.h"
#include "content/ContentFolderSupport.h"
#include "content/ContentLoading.h"
#include "content/SoundsContent.h"
#include "engine/core/CaptureLog.h"

namespace {

using Json = nlohmann::ordered_json;

TEST(SoundsContentTest, TheShippedSoundsNameEverySoundTheGamePlays) {
    const Tidewren::ContentProvider content = Tidewren::LoadContentFolder(Testing::ContentFolder());
    for (std::string_view name : Tidewren::SoundNames::Effects) {
        // ASSERT rather than EXPECT: the next line dereferences the result of find, which would be
        // the end iterator for a missing name.
        ASSERT_TRUE(content.Sounds.Effects.contains(name)) << name;
        EXPECT_FALSE(content.Sounds.Effects.find(name)->second.empty()) << name;
    }
    EXPECT_EQ(content.Sounds.Effects.find(Tidewren::SoundNames::HandOver)->second.size(), 8u);
    EXPECT_EQ(content.Sounds.Music.find(Tidewren::SoundNames::CalmMusic)->second.Path,
              "sounds/calm-loop.ogg");
}

TEST(SoundsContentTest, ADocumentThatBreaksTheRulesIsNamedFieldByField) {
    struct Case {
        const char* What;
        std::function<void(Json&)> Change;
        std::vector<std::string> Lines;
    };
    // Paths in the expected lines count from zero: the HandOver case replaces entry 2, the third
    // of the eight files, and is reported as HandOver[2]. The last two references to a field's
    // rule may be cut short, as for Music.Calm, where only the field is pinned and not the wording
    // after it.
    const Case cases[] = {
        {"an unknown sound",
         [](Json& d) { d["Effects"]["Moo"] = Json::array({"sounds/coin.wav"}); },
         {"sounds.json: Effects.Moo: the game plays no such sound (it plays SwampTick, Burst, HandOver, "
          "Coin, "
          "ZoneOpening, ShipHorn, ButtonClick)"}},
        {"a sound left out",
         [](Json& d) { d["Effects"].erase("Coin"); },
         {"sounds.json: Effects.Coin: missing"}},
        {"the music left out",
         [](Json& d) { d.erase("Music"); },
         {"sounds.json: Music: an object of the names Calm"}},
        {"an effect without files",
         [](Json& d) { d["Effects"]["Burst"] = Json::array(); },
         {"sounds.json: Effects.Burst: a list of one file or more, lowest pitch first"}},
        {"a file that is not a reference",
         [](Json& d) { d["Effects"]["HandOver"][2] = 7; },
         {"sounds.json: Effects.HandOver[2]: a sound file is a reference such as \"sounds/coin.wav\""}},
        {"a reference out of the folder",
         [](Json& d) { d["Music"]["Calm"] = "../calm.ogg"; },
         {"sounds.json: Music.Calm: "}},
        {"an unknown field", [](Json& d) { d["Volume"] = 1; }, {"sounds.json: Volume: unknown field"}},
    };
    for (const Case& c : cases) {
        // Parsed again for each case, so a change made by one case cannot add faults to the next.
        Json document = Json::parse(Testing::ReadContent(Tidewren::SoundsReference));
        c.Change(document);
        std::vector<Tidewren::ContentFault> faults;
        Tidewren::ReadSoundsContent(document, faults);
        const std::vector<std::string> lines = Tidewren::FaultLines(faults);
        // The count is asserted first because the loop below indexes c.Lines by the size of lines;
        // a surplus fault would read past its end. It also means a single broken field may not
        // raise a second fault.
        ASSERT_EQ(lines.size(), c.Lines.size()) << c.What << (lines.empty() ? "" : ": " + lines[0]);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // rfind with position 0 can match only at the start, so this is a prefix test: 0 means
            // the line begins with the expected text.
            EXPECT_EQ(lines[i].rfind(c.Lines[i], 0), 0u) << c.What << ": " << lines[i];
        }
    }
}

class SoundFilesTest : public ::testing::Test {
protected:
    // Log must stay declared above Components, which is built from it: members are constructed in
    // declaration order and destroyed in reverse.
    Engine::CaptureLog Log;
    Testing::SessionComponents Components{Log};
};

TEST_F(SoundFilesTest, TheCheckerRefusesMissingAndForeignSoundFiles) {
    struct Case {
        const char* What;
        std::function<void(const Testing::ScratchContent&)> Break;
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"a missing effect",
         [](const Testing::ScratchContent& s) {
             // The file names count from 1 and the list from 0, so hand-over-3.wav is the entry
             // reported as HandOver[2].
             std::filesystem::remove(s.Root() / "sounds/hand-over-3.wav");
         },
         {"sounds.json: Effects.HandOver[2]: no file \"sounds/hand-over-3.wav\""}},
        {"a missing loop",
         [](const Testing::ScratchContent& s) { std::filesystem::remove(s.Root() / "sounds/calm-loop.ogg"); },
         {"sounds.json: Music.Calm: no file \"sounds/calm-loop.ogg\""}},
        {"a picture named as a sound",
         [](const Testing::ScratchContent& s) { s.Write("sounds/coin.wav", "\x89PNG\r\n\x1a\n0000"); },
         {"sounds/coin.wav: (top level): neither a WAV nor an Ogg file"}},
        {"an empty file",
         [](const Testing::ScratchContent& s) { s.Write("sounds/burst.wav", ""); },
         {"sounds/burst.wav: (top level): neither a WAV nor an Ogg file"}},
        {"sounds.json that is not JSON",
         [](const Testing::ScratchContent& s) { s.Write("sounds.json", "{\"Effects\": "); },
         {"sounds.json: (top level): invalid JSON"}},
        // No sounds.json: a silent game, and nothing wrong with it.
        {"no sounds at all",
         [](const Testing::ScratchContent& s) { std::filesystem::remove(s.Root() / "sounds.json"); },
         {}},
    };
    for (const Case& c : cases) {
        Testing::ScratchContent scratch("broken-sounds");
        // The copy comes before the break: Break removes or overwrites files that must already be
        // there, and it touches the scratch folder instead of the shipped one.
        scratch.CopyShipped();
        c.Break(scratch);
        // This checks the whole folder, not just the sounds, so a fault elsewhere in the shipped
        // content would upset the count in these cases too. The case without sounds.json expects
        // no line at all.
        const auto lines = Tidewren::CheckContent(scratch.Root(), Components.Registry);
        ASSERT_EQ(lines.size(), c.Lines.size()) << c.What << (lines.empty() ? "" : ": " + lines[0]);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind(c.Lines[i], 0), 0u) << c.What << ": " << lines[i];
        }
    }
}

}  // namespace
