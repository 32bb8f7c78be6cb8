/*
 * Plays one short session of music and effects through the recorder and compares its summary, an
 * ordered list of entries stamped with their frame, with what a listener would have heard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/RecordingAudio.h"
#include "support/LoopFixture.h"

namespace {

class RecordingAudioTest : public Testing::LoopFixture {
protected:
    Engine::RecordingAudio Audio{Loop.Time()};
};

TEST_F(RecordingAudioTest, KeepsWhatWouldSoundWithItsFrameByTheMixersRules) {
    Audio.PlayMusicLoop("Calm", 0.5f);
    Audio.PlayEffect("Coin", 0.0f, 1.0f);
    Loop.RunFrames(2);
    const Engine::Ticks atFrame2 = Loop.Time().Time;
    Audio.PlayEffect("HandOver", 0.5f, 1.0f);
    // Asking for the loop already playing adds no entry. Disabling then logs the stop at frame 2,
    // the muted Coin goes unrecorded, and enabling brings Calm back at frame 3.
    Audio.PlayMusicLoop("Calm", 0.5f);
    Audio.SetEnabled(false);
    Audio.PlayEffect("Coin", 0.0f, 1.0f);
    Loop.RunFrames(1);
    Audio.SetEnabled(true);
    Audio.StopMusic();
    EXPECT_EQ(Audio.Summary(), (std::vector<std::string>{"music:Calm@0", "Coin@0", "HandOver(0.50)@2",
                                                         "music:stop@2", "music:Calm@3", "music:stop@3"}));
    EXPECT_EQ(Audio.Count("Coin"), 1);
    EXPECT_EQ(Audio.Count("Burst"), 0);
    EXPECT_EQ(Audio.Music(), "");
    EXPECT_EQ(Audio.Calls()[2].Time, atFrame2);
}

}  // namespace
