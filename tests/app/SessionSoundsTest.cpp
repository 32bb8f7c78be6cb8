#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Autoplayer.h"
#include "app/GameSession.h"
#include "app/SessionSounds.h"
#include "content/SoundsContent.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/core/CaptureLog.h"
#include "support/TestFolder.h"

namespace {

namespace fs = std::filesystem;
namespace Names = Tidewren::SoundNames;
using Engine::SoundCall;

// Sound handed to a recorder made once the session's clock exists.
class ToRecorder final : public Engine::IAudio {
public:
    std::unique_ptr<Engine::RecordingAudio> Recorder;

    void Load(Engine::SoundBank bank) override { Recorder->Load(std::move(bank)); }
    void PlayEffect(std::string_view effect, float pitch, float volume) override {
        Recorder->PlayEffect(effect, pitch, volume);
    }
    void PlayMusicLoop(std::string_view music, float volume) override {
        Recorder->PlayMusicLoop(music, volume);
    }
    void StopMusic() override { Recorder->StopMusic(); }
    void SetEnabled(bool enabled) override { Recorder->SetEnabled(enabled); }
    bool IsEnabled() const override { return Recorder->IsEnabled(); }
};

// The shipped game, headless and played by the autoplayer, with a recorder
// for its sound: what a player would hear, moment by moment.
class SessionSoundsTest : public ::testing::Test {
protected:
    SessionSoundsTest() {
        Options.Headless = true;
        Options.DataDir = Testing::FreshTestFolder("session-sounds");
        Options.ContentDir = fs::path(HEAPFIELD_SOURCE_DIR) / "content";
    }
    ~SessionSoundsTest() override {
        if (!Session)
            return;
        Session->Loop().Quit();
        Player.reset();
        Session.reset();
    }
    void Start() {
        auto audio = std::make_unique<ToRecorder>();
        ToRecorder* late = audio.get();
        Session = std::make_unique<Heapfield::GameSession>(Options, Engine::AppInfo{"0.3.2"}, Log, nullptr,
                                                           std::move(audio));
        late->Recorder = std::make_unique<Engine::RecordingAudio>(Session->Loop().Time(), 1 << 16);
        Audio = late->Recorder.get();
        Session->StartGame(Options.ContentDir, "0.3.2");
        Player = std::make_unique<Heapfield::Autoplayer>(*Session, Log);
        Session->Loop().Hooks().PollInput = [this] {
            Session->Input().Clear();
            Session->ProcessInput(glm::vec2(540.0f, 960.0f));
            Player->Steer();
        };
    }
    std::vector<SoundCall> Effects(std::string_view name) const {
        std::vector<SoundCall> found;
        for (const SoundCall& call : Audio->Calls()) {
            if (call.What == SoundCall::Kind::Effect && call.Name == name)
                found.push_back(call);
        }
        return found;
    }
    std::int64_t FirstFrame(std::string_view name) const {
        const auto calls = Effects(name);
        return calls.empty() ? -1 : calls.front().Frame;
    }

    Heapfield::LaunchOptions Options;
    Engine::CaptureLog Log;
    std::unique_ptr<Heapfield::GameSession> Session;
    std::unique_ptr<Heapfield::Autoplayer> Player;
    Engine::RecordingAudio* Audio = nullptr;
};

TEST_F(SessionSoundsTest, TheSessionLoadsTheShippedSoundsByName) {
    Start();
    const Engine::SoundBank& bank = Audio->Bank();
    for (std::string_view name : Names::Effects) EXPECT_TRUE(bank.Effects.contains(name)) << name;
    ASSERT_TRUE(bank.Music.contains(Names::CalmMusic));
    EXPECT_TRUE(fs::is_regular_file(bank.Music.find(Names::CalmMusic)->second));
    EXPECT_EQ(bank.Effects.find(Names::HandOver)->second.size(), 8u);
}

// Two minutes of play on the simulated clock: the loop from the level's
// start, then swamping, bursts, hand-overs and coins in the order play
// brings them, each at its own pace.
TEST_F(SessionSoundsTest, AutoplayedMinutesSoundAtTheirMoments) {
    Start();
    Session->Loop().RunFrames(120 * 60);
    ASSERT_FALSE(Audio->Calls().empty());
    const SoundCall& first = Audio->Calls().front();
    EXPECT_EQ(first.What, SoundCall::Kind::Music);
    EXPECT_EQ(first.Name, Names::CalmMusic);
    EXPECT_EQ(Audio->Music(), Names::CalmMusic);
    // One start only: later levels and loads keep the same loop going.
    EXPECT_EQ(std::count_if(Audio->Calls().begin(), Audio->Calls().end(),
                            [](const SoundCall& c) { return c.What == SoundCall::Kind::Music; }),
              1);

    const auto ticks = Effects(Names::SwampTick);
    const auto blips = Effects(Names::HandOver);
    ASSERT_GT(ticks.size(), 10u);
    ASSERT_GT(Effects(Names::Burst).size(), 2u);
    ASSERT_GT(blips.size(), 10u);
    ASSERT_GT(Effects(Names::Coin).size(), 0u);
    // Swamping comes first, a burst after it, hand-overs of what it gave later.
    EXPECT_LT(FirstFrame(Names::SwampTick), FirstFrame(Names::Burst));
    EXPECT_LT(FirstFrame(Names::Burst), FirstFrame(Names::HandOver));
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(Engine::TicksToSeconds(ticks[i].Time - ticks[i - 1].Time), 0.15 - 1e-9) << i;
    }
    // The pace rises within a hand-over: some blips sound well above the first.
    const float highest = std::max_element(blips.begin(), blips.end(), [](const auto& a, const auto& b) {
                              return a.Pitch < b.Pitch;
                          })->Pitch;
    EXPECT_FLOAT_EQ(blips.front().Pitch, 0.0f);
    EXPECT_GT(highest, 0.5f);
}

TEST_F(SessionSoundsTest, SoundOffSilencesEverythingAndOnAgainBringsBackTheLoop) {
    Start();
    Session->Audio().SetEnabled(false);
    Session->Loop().RunFrames(60 * 60);
    EXPECT_TRUE(Audio->Calls().empty());
    Session->Audio().SetEnabled(true);
    ASSERT_EQ(Audio->Calls().size(), 1u);
    EXPECT_EQ(Audio->Calls().front().What, SoundCall::Kind::Music);
    EXPECT_EQ(Audio->Music(), Names::CalmMusic);
}

TEST_F(SessionSoundsTest, EveryButtonClickSounds) {
    Start();
    Engine::InputRoutes& routes = Session->Routes();
    Engine::RecordingAudio audio(Session->Loop().Time());
    {
        const Engine::Subscription clicks = Heapfield::PlayClickSounds(routes, audio);
        Session->Loop().RunFrames(90 * 60);
        // The autoplayer's clicks go through the routes like a tap.
    }
    const std::int64_t heard = audio.Count(Names::ButtonClick);
    EXPECT_EQ(heard, Audio->Count(Names::ButtonClick));
    EXPECT_GT(heard, 0);
}

}  // namespace

namespace {

// The settings panel's "Sound" switch reaches the sound as the player taps
// it and at the next start; the background silences the sound while it lasts.
TEST_F(SessionSoundsTest, TheSoundSwitchAndTheBackgroundSilenceEverything) {
    Start();
    Session->Loop().RunFrames(10 * 60);
    ASSERT_EQ(Audio->Music(), Names::CalmMusic);

    Session->Game()->InstallSettings().SetSoundOn(false);
    EXPECT_FALSE(Audio->IsEnabled());
    EXPECT_EQ(Audio->Music(), "");
    const std::size_t callsWhileOff = Audio->Calls().size();
    Session->Loop().RunFrames(20 * 60);
    EXPECT_EQ(Audio->Calls().size(), callsWhileOff) << "nothing may sound while the switch is off";

    Session->Game()->InstallSettings().SetSoundOn(true);
    EXPECT_TRUE(Audio->IsEnabled());
    EXPECT_EQ(Audio->Music(), Names::CalmMusic);

    Session->Loop().SetInBackground(true);
    EXPECT_FALSE(Audio->IsEnabled());
    Session->Loop().SetInBackground(false);
    EXPECT_TRUE(Audio->IsEnabled());
    EXPECT_EQ(Audio->Music(), Names::CalmMusic);

    Session->Game()->InstallSettings().SetSoundOn(false);
    Session->Loop().RunFrames(60);  // the settings file is written on the worker
    Session->Loop().Quit();
    Player.reset();
    Session.reset();
    Start();
    EXPECT_FALSE(Audio->IsEnabled()) << "the switch holds at the next start";
    Session->Loop().RunFrames(10 * 60);
    EXPECT_EQ(Audio->Music(), "");
    EXPECT_TRUE(Audio->Calls().empty());
}

}  // namespace
