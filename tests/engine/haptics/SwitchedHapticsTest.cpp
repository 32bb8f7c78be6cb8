/*
 * Puts an on/off switch between the caller and a recorder and checks what gets through. While on,
 * calls are passed along; while off, they are dropped. Turning it off can itself send one call, a
 * Stop, when a continuous haptic may still be playing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/haptics/RecordingHaptics.h"
#include "engine/haptics/SwitchedHaptics.h"
#include "support/LoopFixture.h"

namespace {

// The switch in front of a recorder standing for the device.
class SwitchedHapticsTest : public Testing::LoopFixture {
protected:
    // Ends with Stop, so no continuous haptic is pending afterwards. The first test relies on
    // this: turning the switch off there must send nothing.
    void EveryKind() {
        Switched.LightImpact();
        Switched.HeavyImpact();
        Switched.Success();
        Switched.PlayContinuous(0.5f, 0.5f, 2.0);
        Switched.Stop();
    }

    // Switched is built on Device, so Device has to be declared first.
    Engine::RecordingHaptics Device{Loop.Time()};
    Engine::SwitchedHaptics Switched{Device};
};

TEST_F(SwitchedHapticsTest, OnEveryCallReachesTheDeviceAndOffNoneDoes) {
    EXPECT_TRUE(Switched.IsOn());
    EveryKind();
    EXPECT_EQ(Device.Summary(), (std::vector<std::string>{"LightImpact@0", "HeavyImpact@0", "Success@0",
                                                          "Continuous(0.5,0.5,2)@0", "Stop@0"}));
    Device.Clear();
    Switched.SetOn(false);
    EveryKind();
    EXPECT_EQ(Device.TotalCalls(), 0);
    Switched.SetOn(true);
    Switched.LightImpact();
    EXPECT_EQ(Device.Summary(), (std::vector<std::string>{"LightImpact@0"}));
}

// Only a continuous haptic may still be playing when the switch goes off;
// one that was stopped needs no stop, and a pulse does not end one.
TEST_F(SwitchedHapticsTest, TurningOffStopsOnlyAContinuousHapticThatMayStillPlay) {
    // Before plays something through the switch, and Stopped says whether turning it off must then
    // send a Stop.
    const struct {
        const char* Name;
        void (*Before)(Engine::IHaptics&);
        bool Stopped;
    } cases[] = {
        {"nothing played", [](Engine::IHaptics&) {}, false},
        {"a continuous haptic", [](Engine::IHaptics& h) { h.PlayContinuous(1.0f, 0.2f, 5.0); }, true},
        {"one stopped",
         [](Engine::IHaptics& h) {
             h.PlayContinuous(1.0f, 0.2f, 5.0);
             h.Stop();
         },
         false},
        {"one with a pulse over it",
         [](Engine::IHaptics& h) {
             h.PlayContinuous(1.0f, 0.2f, 5.0);
             h.Success();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The previous case left the switch off, and Before would not get through to the device.
        Switched.SetOn(true);
        c.Before(Switched);
        // Clearing after Before leaves only what the switch itself sends to be counted.
        Device.Clear();
        Switched.SetOn(false);
        EXPECT_EQ(Device.Count(Engine::HapticKind::Stop), c.Stopped ? 1 : 0);
        EXPECT_FALSE(Device.IsContinuousRunning());
        // The first switch-off has dealt with the continuous haptic, so a second one must not send
        // another Stop.
        Switched.SetOn(false);
        EXPECT_EQ(Device.TotalCalls(), c.Stopped ? 1 : 0) << "turning off twice stops once";
    }
}

}  // namespace
