/*
 * Checks the game's audio layer from two sides. Most tests give it a mixer that records its calls
 * as text, so whole sequences can be compared: nothing before the first sound, then opening,
 * reading the bank and playing. The fixture keeps a pointer to that mixer after handing it over,
 * which lets a test set up failures before the first sound triggers them. The remaining tests use
 * the real SDL mixer, with the audio driver chosen through an environment variable that is put
 * back afterwards.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/MixerAudio.h"
#include "engine/audio/SdlMixer.h"
#include "engine/core/CaptureLog.h"

namespace {

// A mixer that only writes down what it is asked, one line per call.
class FakeMixer final : public Engine::IMixer {
public:
    // Keeps a reference, so the list must outlive the mixer.
    explicit FakeMixer(std::vector<std::string>& calls) : _calls(calls) {}

    // An empty optional means that opening succeeds; a text makes Open fail with it.
    std::optional<std::string> OpenError;
    std::vector<std::string> Unreadable;

    std::optional<std::string> Open() override {
        _calls.push_back("Open");
        return OpenError;
    }
    void Close() override { _calls.push_back("Close"); }
    Loaded LoadSample(const std::filesystem::path& file) override { return LoadAs("LoadSample", file); }
    Loaded LoadMusic(const std::filesystem::path& file) override { return LoadAs("LoadMusic", file); }
    void PlaySample(int sample, float volume) override {
        _calls.push_back(fmt::format("PlaySample {} {:.2f}", sample, volume));
    }
    void PlayMusic(int music, float volume, double fadeSeconds) override {
        _calls.push_back(fmt::format("PlayMusic {} {:.2f} {}", music, volume, fadeSeconds));
    }
    void HaltMusic(double fadeSeconds) override {
        _calls.push_back(fmt::format("HaltMusic {}", fadeSeconds));
    }

private:
    // The call is written down before the file is checked, so failed loads show up in the list
    // too. Samples and music draw on one counter that Close does not reset, and a failed load uses
    // up no number.
    Loaded LoadAs(const char* what, const std::filesystem::path& file) {
        _calls.push_back(std::string(what) + " " + file.string());
        for (const auto& bad : Unreadable) {
            if (file == bad)
                return {.Handle = -1, .Error = "not a sound"};
        }
        return {.Handle = _next++, .Error = {}};
    }

    std::vector<std::string>& _calls;
    int _next = 0;
};

// One effect has a single file and the other has four, which gives pitch four steps to choose
// from. Coin is added first, yet the tests expect Blip's files to be read before it.
Engine::SoundBank SmallBank() {
    Engine::SoundBank bank;
    bank.Effects["Coin"] = {"coin.wav"};
    bank.Effects["Blip"] = {"blip-1.wav", "blip-2.wav", "blip-3.wav", "blip-4.wav"};
    bank.Music["Calm"] = "calm.ogg";
    return bank;
}

class MixerAudioTest : public ::testing::Test {
protected:
    MixerAudioTest() {
        auto mixer = std::make_unique<FakeMixer>(Calls);
        // Taken before the move, which empties the unique pointer. It stays valid as long as the
        // audio object keeps its mixer.
        Mixer = mixer.get();
        Audio = std::make_unique<Engine::MixerAudio>(std::move(mixer), Log);
        Audio->Load(SmallBank());
    }

    // The calls since the last look.
    std::vector<std::string> TakeCalls() { return std::exchange(Calls, {}); }

    // Declared before the audio object and so destroyed after it, which keeps the list alive for a
    // call the mixer may still get during destruction.
    std::vector<std::string> Calls;
    Engine::CaptureLog Log;
    FakeMixer* Mixer = nullptr;
    std::unique_ptr<Engine::MixerAudio> Audio;
};

TEST_F(MixerAudioTest, OpensAndReadsTheBankAtTheFirstSoundOnly) {
    EXPECT_TRUE(Calls.empty());
    EXPECT_FALSE(Audio->IsOpen());
    Audio->PlayEffect("Coin", 0.0f, 0.5f);
    // Handles come in bank order: Blip 0-3, Coin 4, then the music's own 5.
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"Open", "LoadSample blip-1.wav", "LoadSample blip-2.wav",
                                        "LoadSample blip-3.wav", "LoadSample blip-4.wav",
                                        "LoadSample coin.wav", "LoadMusic calm.ogg", "PlaySample 4 0.50"}));
    // A volume of 2.0 reaches the mixer as 1.00. The bank is not read again for the second sound.
    Audio->PlayEffect("Coin", 0.0f, 2.0f);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"PlaySample 4 1.00"}));
}

TEST_F(MixerAudioTest, PitchPicksTheNearestStep) {
    Audio->PlayEffect("Coin", 0.0f, 1.0f);
    // Throws away the opening and loading calls, so each case below sees exactly one line.
    TakeCalls();
    struct Case {
        float Pitch;
        int Handle;
    };
    // Four steps spread over 0 to 1 lie a third apart, so the nearest is the pitch times 3,
    // rounded: 0.16 gives 0.48 and step 0, 0.17 gives 0.51 and step 1. The midpoint 0.5 gives 1.5
    // and goes up to step 2. Pitches outside the range take the first or last step.
    for (const Case c : {Case{-1.0f, 0}, Case{0.0f, 0}, Case{0.16f, 0}, Case{0.17f, 1}, Case{0.5f, 2},
                         Case{0.83f, 2}, Case{0.84f, 3}, Case{1.0f, 3}, Case{7.0f, 3}}) {
        Audio->PlayEffect("Blip", c.Pitch, 1.0f);
        EXPECT_EQ(TakeCalls(), (std::vector<std::string>{fmt::format("PlaySample {} 1.00", c.Handle)}))
            << c.Pitch;
    }
}

TEST_F(MixerAudioTest, UnknownNamesAndUnreadableFilesStaySilent) {
    // Must be set before the first sound, because that is when the files are read.
    Mixer->Unreadable = {"blip-2.wav"};
    // Even an unknown name opens the mixer and reads the bank, which is why the warning is already
    // there to be counted.
    Audio->PlayEffect("Nothing", 0.0f, 1.0f);
    TakeCalls();
    EXPECT_EQ(Log.Count(Engine::LogLevel::Warning, "blip-2.wav could not be read: not a sound"), 1);
    // 0.33 times 3 is 0.99, so this picks step 1, the unreadable file. It stays silent instead of
    // falling back to a neighbouring step.
    Audio->PlayEffect("Blip", 0.33f, 1.0f);
    Audio->PlayMusicLoop("Nothing", 1.0f);
    EXPECT_TRUE(TakeCalls().empty());
    // One bad file does not spoil the whole effect: step 0 still plays.
    Audio->PlayEffect("Blip", 0.0f, 1.0f);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"PlaySample 0 1.00"}));
}

TEST_F(MixerAudioTest, TheSameLoopAskedForAgainGoesOnAndStopFadesIt) {
    Audio->PlayMusicLoop("Calm", 0.4f);
    // Only the last call matters here, since opening and loading come before it. The 1 at the end
    // is the fade in seconds.
    EXPECT_EQ(TakeCalls().back(), "PlayMusic 5 0.40 1");
    Audio->PlayMusicLoop("Calm", 0.4f);
    EXPECT_TRUE(TakeCalls().empty());
    Audio->StopMusic();
    // With no music playing, a second stop makes no call, so only one HaltMusic is recorded.
    Audio->StopMusic();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"HaltMusic 1"}));
    // After a stop the same name counts as a new request and starts again.
    Audio->PlayMusicLoop("Calm", 0.4f);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"PlayMusic 5 0.40 1"}));
}

TEST_F(MixerAudioTest, SoundOffStopsTheMusicOnceThenCallsNothingAndOnAgainRestartsIt) {
    Audio->PlayMusicLoop("Calm", 0.4f);
    TakeCalls();
    // Switching sound off halts with a fade of 0, at once, while StopMusic fades over 1 second.
    Audio->SetEnabled(false);
    EXPECT_FALSE(Audio->IsEnabled());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"HaltMusic 0"}));
    Audio->PlayEffect("Coin", 0.0f, 1.0f);
    Audio->PlayMusicLoop("Calm", 0.4f);
    Audio->StopMusic();
    // Requests made while sound is off reach no mixer but are remembered. Of the start at 0.4, the
    // stop and the start at 0.7, the last one decides what plays when sound comes back.
    Audio->PlayMusicLoop("Calm", 0.7f);
    Audio->SetEnabled(false);
    EXPECT_TRUE(TakeCalls().empty());
    Audio->SetEnabled(true);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"PlayMusic 5 0.70 1"}));
}

TEST_F(MixerAudioTest, SoundOffFromTheStartNeverTouchesTheMixer) {
    Audio->SetEnabled(false);
    Audio->PlayEffect("Coin", 0.0f, 1.0f);
    Audio->PlayMusicLoop("Calm", 1.0f);
    Audio->StopMusic();
    // Nothing was opened, so replacing the bank has nothing to close.
    Audio->Load(SmallBank());
    EXPECT_TRUE(Calls.empty());
    // On again with no loop wanted (it was stopped): still nothing to do.
    Audio->SetEnabled(true);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(MixerAudioTest, NoDeviceLogsOneLineAndPlaysOnSilently) {
    Mixer->OpenError = "no audio device: nothing here";
    Audio->PlayMusicLoop("Calm", 1.0f);
    for (int i = 0; i < 20; ++i) Audio->PlayEffect("Coin", 0.0f, 1.0f);
    // Switching off and on does not try the device again. One Open stays the only call, although
    // music is still wanted at that moment.
    Audio->SetEnabled(false);
    Audio->SetEnabled(true);
    Audio->StopMusic();
    EXPECT_EQ(Calls, (std::vector<std::string>{"Open"}));
    ASSERT_EQ(Log.Entries().size(), 1u);
    // A missing device is logged as information, unlike an unreadable file, which is a warning.
    EXPECT_EQ(Log.Entries()[0].Level, Engine::LogLevel::Info);
    EXPECT_EQ(Log.Entries()[0].Message,
              "Sound is unavailable, the game plays on silently: no audio device: nothing here");
}

TEST_F(MixerAudioTest, ANewBankClosesTheMixerAndIsReadAtTheNextSound) {
    Audio->PlayEffect("Coin", 0.0f, 1.0f);
    TakeCalls();
    Engine::SoundBank other;
    other.Effects["Coin"] = {"other-coin.wav"};
    // The calls recorded from here on show the old mixer session closed before the new one opens.
    // The new sample gets number 6 because the first bank used 0 to 5, so playing 4 would mean a
    // stale handle.
    Audio->Load(other);
    Audio->PlayEffect("Coin", 0.0f, 1.0f);
    EXPECT_EQ(TakeCalls(),
              (std::vector<std::string>{"Close", "Open", "LoadSample other-coin.wav", "PlaySample 6 1.00"}));
}

// SDL2_mixer itself: SDL's disk driver (into /dev/null) opens and mixes;
// the dummy driver and a driver that does not exist give no device, and the
// game hears of it once.
class SdlMixerTest : public ::testing::Test {
protected:
    // Points at the sounds in the source tree, so the result does not depend on the folder the
    // tests are started from.
    static std::filesystem::path Sound(const char* name) {
        return std::filesystem::path(HEAPFIELD_SOURCE_DIR) / "content" / "sounds" / name;
    }
};

// SDL_AUDIODRIVER for as long as it lives, then as it was.
class AudioDriver {
public:
    explicit AudioDriver(const char* driver) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid after the variable changes.
        if (const char* before = std::getenv(Name))
            _before = before;
        setenv(Name, driver, 1);
    }
    // A copy would restore the variable a second time, possibly in the middle of another test's
    // use of it.
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
    ~AudioDriver() {
        // A variable that was not set before is removed rather than left empty, since the two are
        // different states.
        if (_before) {
            setenv(Name, _before->c_str(), 1);
        } else {
            unsetenv(Name);
        }
    }

private:
    static constexpr const char* Name = "SDL_AUDIODRIVER";
    std::optional<std::string> _before;
};

TEST_F(SdlMixerTest, OpensOnTheDiskDriverAndReadsTheGamesSounds) {
    // Needs a name, because a temporary would restore the variable at the end of this line. It is
    // declared before the mixer, so the mixer is destroyed while the driver is still chosen.
    const AudioDriver disk("disk");
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    auto mixer = Engine::MakeSdlMixer();
    // Fatal on failure, since loading and playing below need an open mixer.
    ASSERT_EQ(mixer->Open(), std::nullopt);
    const auto sample = mixer->LoadSample(Sound("coin.wav"));
    EXPECT_GE(sample.Handle, 0) << sample.Error;
    const auto music = mixer->LoadMusic(Sound("calm-loop.ogg"));
    EXPECT_GE(music.Handle, 0) << music.Error;
    const auto missing = mixer->LoadSample(Sound("no-such-sound.wav"));
    // A failed load is a negative handle with a text, the same form the recording mixer returns.
    EXPECT_LT(missing.Handle, 0);
    EXPECT_FALSE(missing.Error.empty());
    // The play and halt calls return nothing to compare, so this part checks only that they run
    // through on a real mixer.
    mixer->PlaySample(sample.Handle, 0.5f);
    mixer->PlayMusic(music.Handle, 0.5f, 0.1);
    mixer->HaltMusic(0.0);
    mixer->Close();
}

TEST_F(SdlMixerTest, NoDeviceOrTheDummyDriverIsOneLogLine) {
    for (const char* driver : {"no-such-driver", "dummy"}) {
        SCOPED_TRACE(driver);
        // Lives for one turn of the loop, so the variable is restored before the next driver is
        // set.
        const AudioDriver nowhere(driver);
        Engine::CaptureLog log;
        Engine::MixerAudio audio(Engine::MakeSdlMixer(), log);
        Engine::SoundBank bank;
        bank.Effects["Coin"] = {Sound("coin.wav")};
        audio.Load(bank);
        audio.PlayEffect("Coin", 0.0f, 1.0f);
        audio.PlayEffect("Coin", 0.0f, 1.0f);
        // This name is not in the bank, and it too must add nothing to the single log line.
        audio.PlayMusicLoop("Calm", 1.0f);
        EXPECT_FALSE(audio.IsOpen());
        ASSERT_EQ(log.Entries().size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // beginning of the message. The rest is the mixer's own reason and may differ between
        // drivers.
        EXPECT_EQ(log.Entries()[0].Message.rfind("Sound is unavailable, the game plays on silently: ", 0), 0u)
            << log.Entries()[0].Message;
    }
}

}  // namespace
