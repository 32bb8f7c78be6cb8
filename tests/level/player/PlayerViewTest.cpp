/*
 * Runs the player inside a simulated level and checks what reaches the scene, the purse, the
 * haptics and the animator. Inputs go in through the joystick, the player's events and observable
 * values, or a request on the view; results are read back from scene objects, recorded haptic
 * calls and animator history. Tests that change content do so before StartPlayer, and the others
 * start the player first. Movement, flights and fades need frames from Loop to show, while haptics
 * and animator flags are checked straight after the call that causes them.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Opacity.h"
#include "engine/render/WorldLabel.h"
#include "content/IResourceReceiver.h"
#include "level/player/PlayerAnimatorView.h"
#include "level/player/PlayerFixture.h"

namespace {

using Tidewren::ResourceType;

class PlayerViewTest : public Testing::PlayerFixture {
protected:
    // Pop-ups are the objects named after their template's root.
    int CountPopups(const std::string& name) const {
        int count = 0;
        for (std::size_t i = 0; i < World.RootCount(); ++i) {
            const Engine::SceneObject& root = World.Root(i);
            // A finished pop-up stays in the world as an inactive root, ready to be shown again,
            // so the name alone would count those too.
            if (root.Name() == name && root.IsActiveInHierarchy()) ++count;
        }
        return count;
    }
};

TEST_F(PlayerViewTest, PublishesItsTransformAndWalksAtFullSpeedWhateverTheDeflection) {
    StartPlayer();
    Engine::SceneObject* player = PlayerObject();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->GetComponent<Tidewren::PlayerView>(), nullptr);
    const glm::vec3 start = player->Position();

    // Two legs of 30 frames each, the second measured from where the first ended. Both last 0.5 s,
    // so each should cover Speed * 0.5 although one stick is at 0.5 and the other at 1.
    Joystick.SetValue({0.5f, 0.0f});
    Loop.RunFrames(30);
    const glm::vec3 half = player->Position();
    Joystick.SetValue({0.0f, 1.0f});
    Loop.RunFrames(30);
    const glm::vec3 full = player->Position();
    const float halfDistance = glm::length(half - start);
    const float fullDistance = glm::length(full - half);
    EXPECT_NEAR(halfDistance, Speed * 0.5f, 1e-3f) << "30 frames of 1/60 s";
    EXPECT_NEAR(fullDistance, halfDistance, 1e-4f) << "a half deflection walks as fast as a full one";
    EXPECT_GT(half.x, start.x) << "stick right is +x";
    EXPECT_GT(full.z, half.z) << "stick up is +z";
}

TEST_F(PlayerViewTest, IsOnTheGroundAfterEveryStep) {
    StartPlayer();
    Engine::SceneObject* player = PlayerObject();
    ASSERT_NE(player, nullptr);
    // Lifted 2.5 units so that the very first step has to bring the player down; starting on the
    // ground would prove less.
    player->SetPosition(player->Position() + glm::vec3(0.0f, 2.5f, 0.0f));
    Joystick.SetValue({-0.6f, 0.8f});
    // One frame at a time, because a longer run would hide a step that left the ground and came
    // back. The comparison is exact: the height is set to 0, not approached.
    for (int frame = 0; frame < 20; ++frame) {
        Loop.RunFrames(1);
        ASSERT_EQ(player->Position().y, 0.0f) << "frame " << frame;
    }
}

TEST_F(PlayerViewTest, FacesItsDirectionAtOnceAndKeepsItWhenTheStickIsReleased) {
    StartPlayer();
    Engine::SceneObject* player = PlayerObject();
    ASSERT_NE(player, nullptr);
    Joystick.SetValue({1.0f, 0.0f});
    Loop.RunFrames(1);
    EXPECT_NEAR(player->Forward().x, 1.0f, 1e-5f) << "no turning speed";
    // From +x to -z is a quarter turn, which a single frame can finish only if the facing jumps.
    Joystick.SetValue({0.0f, -1.0f});
    Loop.RunFrames(1);
    EXPECT_NEAR(player->Forward().z, -1.0f, 1e-5f);
    Joystick.SetValue({0.0f, 0.0f});
    // Taken after the release but before any frame runs, so the exact comparison below also rules
    // out gliding on.
    const glm::vec3 stopped = player->Position();
    Loop.RunFrames(10);
    EXPECT_NEAR(player->Forward().z, -1.0f, 1e-5f) << "the last facing stays";
    EXPECT_EQ(player->Position(), stopped);
}

TEST_F(PlayerViewTest, AFrameOfNoTimeTurnsThePlayerWithoutMovingIt) {
    StartPlayer();
    Engine::SceneObject* player = PlayerObject();
    ASSERT_NE(player, nullptr);
    Joystick.SetValue({0.0f, -1.0f});
    // A normal frame first, leaving the player facing -z; the +x facing found later can then only
    // come from the frame of no time.
    Loop.RunFrames(1);
    const glm::vec3 before = player->Position();
    Joystick.SetValue({1.0f, 0.0f});
    Loop.RunFrame(Loop.Time().RealTime);  // a frame whose clock did not move
    ASSERT_EQ(Loop.Time().Delta, 0);
    const glm::quat rotation = player->Rotation();
    // Dividing by a delta of zero would give infinity or NaN and spoil the quaternion, so all four
    // components are looked at.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(rotation[i]));
    EXPECT_NEAR(player->Forward().x, 1.0f, 1e-5f);
    EXPECT_EQ(player->Position(), before);
}

TEST_F(PlayerViewTest, CreditsPopUpWithTheirAmountAndAnimalsShowNone) {
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    Player->OnResourcesReceived().Invoke({ResourceType::Cow, 1});
    Player->OnResourcesReceived().Invoke({ResourceType::Apple, 3});  // no template in this catalog
    Loop.RunFrames(1);
    EXPECT_EQ(CountPopups("ReceiveCoinUI") + CountPopups("ReceiveBlockUI"), 0);

    Player->OnResourcesReceived().Invoke({ResourceType::Coin, 12});
    ASSERT_EQ(CountPopups("ReceiveCoinUI"), 1);
    Engine::SceneObject* popup = World.Find("ReceiveCoinUI");
    ASSERT_NE(popup, nullptr);
    auto* text = popup->GetComponentInChildren<Engine::WorldLabel>(true);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text, "+12");
    // Read before any frame has run, so this is the bottom of the rise.
    const float startY = popup->Position().y;
    EXPECT_NEAR(startY, PlayerObject()->Position().y + 1.0f, 1e-5f);
    // The advances add up to 0.3, 0.6, 0.95 and 1.15 s after the credit, each a little past or
    // short of a change: the end of the rise at 0.25 s and the end of the pop-up at 1.1 s.
    Loop.Advance(0.3);
    EXPECT_NEAR(popup->Position().y, startY + 2.0f, 1e-5f) << "risen 2 units in 0.25 s";
    Loop.Advance(0.3);
    EXPECT_FLOAT_EQ(text->Alpha(), 1.0f) << "faded in by 0.6 s";
    Loop.Advance(0.35);
    EXPECT_EQ(CountPopups("ReceiveCoinUI"), 1) << "still fading at 0.95 s";
    Loop.Advance(0.2);
    EXPECT_EQ(CountPopups("ReceiveCoinUI"), 0) << "gone after 1.1 s";
}

// A pop-up shown again is the one shown before, put back as it was made: the
// same text, rise, fades and timing as the first, the icon opaque again.
TEST_F(PlayerViewTest, APopUpShownAgainBehavesAsTheFirstDid) {
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    // The defaulted comparison is exact for the floats, so two showings match only if every frame
    // gives the same values.
    struct Sample {
        float Rise;
        float Scale;
        float TextAlpha;
        float IconAlpha;
        bool Shown;
        bool operator==(const Sample&) const = default;
    };
    // Credits the amount, finds the pop-up now active and records it for 72 frames, which is 1.2 s
    // and so longer than its 1.1 s life.
    const auto show = [&](int amount, std::string expectedText) {
        Player->OnResourcesReceived().Invoke({ResourceType::Coin, amount});
        Engine::SceneObject* popup = nullptr;
        for (std::size_t i = 0; i < World.RootCount(); ++i) {
            if (World.Root(i).Name() == "ReceiveCoinUI" && World.Root(i).IsActiveInHierarchy()) popup = &World.Root(i);
        }
        EXPECT_NE(popup, nullptr);
        // ASSERT macros return without a value and cannot be used in a lambda that returns one, so
        // failure is handed back as a null pop-up for the caller to assert on. The cast gives both
        // returns the same pair type.
        if (popup == nullptr) return std::make_pair(static_cast<Engine::SceneObject*>(nullptr), std::vector<Sample>{});
        auto* text = popup->GetComponentInChildren<Engine::WorldLabel>(true);
        auto* icon = popup->GetComponentInChildren<Engine::Opacity>(true);
        EXPECT_EQ(text->Text, expectedText);
        const float startY = popup->Position().y;
        std::vector<Sample> samples;
        for (int frame = 0; frame < 72; ++frame) {
            // Sampled before the frame runs: the first sample is the pop-up as just shown, the
            // last is 71 frames on, about 1.18 s.
            samples.push_back({popup->Position().y - startY, popup->LocalScale().x, text->Alpha(), icon->Alpha(),
                               popup->IsActiveInHierarchy()});
            Loop.RunFrames(1);
        }
        return std::make_pair(popup, samples);
    };
    const auto [first, firstSamples] = show(12, "+12");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(firstSamples.back().Shown) << "back in its pool after 1.1 s";
    // The icon ends at alpha 0, so without a reset the second showing would differ in its
    // IconAlpha samples.
    EXPECT_FLOAT_EQ(first->GetComponentInChildren<Engine::Opacity>(true)->Alpha(), 0.0f) << "faded out";
    // Only x and z change. The start height stays the same, so Rise is subtracted from equal
    // numbers and can be compared exactly.
    PlayerObject()->SetPosition(PlayerObject()->Position() + glm::vec3(2.0f, 0.0f, -1.0f));
    const auto [second, secondSamples] = show(3, "+3");
    EXPECT_EQ(second, first) << "the same object, used again";
    EXPECT_EQ(secondSamples, firstSamples);
    EXPECT_EQ(Player->Popups()->Made(ResourceType::Coin), 1u);
}

TEST_F(PlayerViewTest, AHandOverFliesATokenToTheReceiverAndReportsItsLanding) {
    struct Zone final : Tidewren::IResourceReceiver {
        void ReceiveResource(ResourceType, int amount) override { Received += amount; }
        glm::vec3 GetReceiverPosition() const override { return {4.0f, 0.0f, 3.0f}; }
        int Received = 0;
    };
    // With a flight of 0.15 s, 0.1 s after the request the token is in the air and 0.2 s after it
    // has landed.
    Content.PlayerData.Player.ResourceReceivingDuration = 0.15f;
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    Resources.Set(ResourceType::Coin, 5);
    std::vector<ResourceType> landed;
    auto listening = Player->OnResourceTransferComplete().SubscribeWithSkip(
        [&](const ResourceType& type) { landed.push_back(type); });
    Zone zone;
    // Three are asked for, but one request hands over one coin: the purse goes from 5 to 4 and the
    // zone gets 1. Payment comes with the request, the landing report only with the end of the
    // flight.
    PlayerObject()->GetComponent<Tidewren::PlayerView>()->RequestResource(
        {&zone, ResourceType::Coin, 3, zone.GetReceiverPosition()});
    EXPECT_EQ(zone.Received, 1) << "the coin changes hands at once";
    EXPECT_EQ(*Resources.Get(ResourceType::Coin), 4);
    Engine::SceneObject* token = World.Find("CoinToken");
    ASSERT_NE(token, nullptr);
    EXPECT_TRUE(landed.empty());
    Loop.Advance(0.1);
    EXPECT_GT(token->Position().y, 0.5f) << "on its jump";
    Loop.Advance(0.1);
    EXPECT_FALSE(token->IsActiveInHierarchy()) << "put away on landing";
    EXPECT_EQ(landed, std::vector<ResourceType>{ResourceType::Coin});
    ASSERT_FALSE(Haptics.Calls().empty());
    EXPECT_EQ(Haptics.Calls().back().Kind, Engine::HapticKind::LightImpact);

    // The next hand-over flies the same token, from wherever the player is
    // now, and lands once more.
    PlayerObject()->SetPosition(PlayerObject()->Position() + glm::vec3(-2.0f, 0.0f, 1.0f));
    const glm::vec3 from = PlayerObject()->Position();
    // A request may hand nothing over so soon after the last, so it is repeated each frame, for
    // 300 frames at most. The frame runs before the request, so when the loop ends the token has
    // just been launched and still stands at its start.
    for (int frame = 0; frame < 300 && zone.Received < 2; ++frame) {
        Loop.RunFrames(1);
        PlayerObject()->GetComponent<Tidewren::PlayerView>()->RequestResource(
            {&zone, ResourceType::Coin, 3, zone.GetReceiverPosition()});
    }
    ASSERT_EQ(zone.Received, 2);
    EXPECT_TRUE(token->IsActiveInHierarchy());
    EXPECT_NEAR(token->Position().x, from.x, 1e-5f);
    EXPECT_NEAR(token->Position().z, from.z, 1e-5f);
    // Still one token made, so the second flight reused the first one.
    EXPECT_EQ(Player->Flights()->Made(ResourceType::Coin), 1u);
    Loop.Advance(0.1);
    EXPECT_GT(token->Position().y, 0.5f) << "on its jump";
    EXPECT_EQ(landed.size(), 1u);
    Loop.Advance(0.1);
    EXPECT_EQ(landed, (std::vector<ResourceType>{ResourceType::Coin, ResourceType::Coin}));
    EXPECT_FALSE(token->IsActiveInHierarchy());
}

TEST_F(PlayerViewTest, WithoutItsTemplateThePurseStillCreditsAndHandsOver) {
    struct Zone final : Tidewren::IResourceReceiver {
        void ReceiveResource(ResourceType, int amount) override { Received += amount; }
        glm::vec3 GetReceiverPosition() const override { return glm::vec3(0.0f); }
        int Received = 0;
    };
    // Must be set before StartPlayer, which loads the player's template; with none to load there
    // is no player object.
    Content.PlayerData.PlayerPrefabRef.Path = "templates/missing.json";
    StartPlayer();
    ASSERT_EQ(PlayerObject(), nullptr);
    Resources.Set(ResourceType::Coin, 2);
    OnResourceSwamped.Invoke(ResourceType::Block);
    Loop.Advance(0.3);
    // Get answers an optional; value_or turns an empty one into 0, a plain failure instead of
    // reading a value that is not there.
    EXPECT_EQ(Resources.Get(ResourceType::Block).value_or(0), 1);
    Zone zone;
    // Sent through the player's own event, as there is no view component to ask. Ten are wanted
    // and the purse holds two, yet one coin moves per request.
    Player->OnResourceRequest().Invoke({&zone, ResourceType::Coin, 10, glm::vec3(0.0f)});
    EXPECT_EQ(zone.Received, 1);
    EXPECT_EQ(World.Find("CoinToken"), nullptr) << "no view, no flight";
}

TEST_F(PlayerViewTest, ReportsLooseResourcesItTouchesAndNothingElse) {
    // Both a component, so it can sit on a scene object, and a pickable resource, so it can be
    // reported. It never says it was picked up.
    struct Loose final : Engine::Component, Tidewren::IPickableResource {
        Tidewren::ResourceType ResourceType() const override { return Tidewren::ResourceType::Crystal; }
        void OnPickedUp() override {}
        bool WasPickedUp() const override { return false; }
    };
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    int reports = 0;
    Tidewren::IPickableResource* reported = nullptr;
    auto listening = Player->OnPickableResourceTrigger().SubscribeWithSkip([&](Tidewren::IPickableResource* const& p) {
        ++reports;
        reported = p;
    });
    // The spheres have a radius of 0.3 and sit 0.3 away, so they reach the player's position
    // without the player moving.
    const glm::vec3 at = PlayerObject()->Position() + glm::vec3(0.0f, 0.0f, 0.3f);
    Engine::SceneObject& rock = World.CreateObject("Rock");
    rock.SetPosition(at);
    Engine::ColliderDesc sphere;
    sphere.Shape = Engine::ColliderShape::Sphere;
    sphere.Radius = 0.3f;
    sphere.IsTrigger = true;
    rock.AddComponent<Engine::Collider>(Physics, sphere);
    Loop.RunFrames(3);
    EXPECT_EQ(reports, 0) << "a collider without a loose resource";

    Engine::SceneObject& crystal = World.CreateObject("Crystal");
    crystal.SetPosition(at);
    // Added before the collider, so the resource is already there when the first contact is
    // noticed.
    auto& loose = crystal.AddComponent<Loose>();
    crystal.AddComponent<Engine::Collider>(Physics, sphere);
    Loop.RunFrames(3);
    // One report over three frames of contact: touching is reported when it begins, not on every
    // frame. The rock is still in place and adds nothing.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(reported, &loose);
}

TEST_F(PlayerViewTest, SwampingRunsTheContinuousHapticAndTheBusPulses) {
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    EXPECT_TRUE(Haptics.Calls().empty()) << "the initial replay stops nothing and pulses nothing";
    Player->SwampingInProgress().SetValue(true);
    ASSERT_EQ(Haptics.Calls().size(), 1u);
    const Engine::HapticCall& start = Haptics.Calls()[0];
    EXPECT_EQ(start.Kind, Engine::HapticKind::Continuous);
    EXPECT_FLOAT_EQ(start.Intensity, 0.3f);
    EXPECT_FLOAT_EQ(start.Sharpness, 0.8f);
    EXPECT_DOUBLE_EQ(start.MaxSeconds, 10.0);
    Player->SwampingInProgress().SetValue(false);
    ASSERT_EQ(Haptics.Calls().size(), 2u);
    EXPECT_EQ(Haptics.Calls()[1].Kind, Engine::HapticKind::Stop);

    // Cleared so that the indices below start again at 0.
    Haptics.Clear();
    Player->OnResourceTransferComplete().Invoke(ResourceType::Coin);
    OnResourceSwamped.Invoke(ResourceType::Block);
    ASSERT_EQ(Haptics.Calls().size(), 2u);
    EXPECT_EQ(Haptics.Calls()[0].Kind, Engine::HapticKind::LightImpact);
    EXPECT_EQ(Haptics.Calls()[1].Kind, Engine::HapticKind::Success);

    Haptics.Clear();
    Player->SwampingInProgress().SetValue(true);
    // Swamping is still true here, so the stop has to come from the player going away. Exactly two
    // calls means Dispose and the destruction after it stop the haptic once between them.
    Player->Dispose();
    Player.reset();
    ASSERT_EQ(Haptics.Calls().size(), 2u);
    EXPECT_EQ(Haptics.Calls()[1].Kind, Engine::HapticKind::Stop) << "a player that goes mid-swamp stops the buzz";
}

TEST_F(PlayerViewTest, TheAnimatorRunsWhileMovingSwampsAndRevealsAnimals) {
    StartPlayer();
    ASSERT_NE(PlayerObject(), nullptr);
    auto* animator = PlayerObject()->GetComponentInChildren<Engine::Animator>(true);
    ASSERT_NE(animator, nullptr);
    // Counts how often a parameter was set to a value. GetBool shows only the current state and
    // could not tell one setting from several.
    const auto countOf = [&](std::string_view parameter, bool value) {
        int count = 0;
        for (const auto& event : animator->History()) count += event.Parameter == parameter && event.Value == value;
        return count;
    };
    Joystick.SetValue({1.0f, 0.0f});
    // A second direction with no return to zero between them is a turn, not a new start.
    Joystick.SetValue({0.0f, 1.0f});
    Loop.RunFrames(2);
    EXPECT_TRUE(animator->GetBool(Tidewren::PlayerAnimatorView::IsMoving));
    EXPECT_EQ(countOf("IsMoving", true), 1) << "set once when moving starts, not on every turn";
    Joystick.SetValue({0.0f, 0.0f});
    // No frame has run since the release: the flag follows the stick's value itself.
    EXPECT_FALSE(animator->GetBool(Tidewren::PlayerAnimatorView::IsMoving));
    Player->SwampingInProgress().SetValue(true);
    EXPECT_TRUE(animator->GetBool(Tidewren::PlayerAnimatorView::IsSwamping));
    Player->OnAnimalSwamped().Invoke();
    int reveals = 0;
    // Only triggers are counted, so the flags set earlier in the history do not add to the one
    // reveal.
    for (const auto& event : animator->History()) reveals += event.Kind == Engine::AnimatorEventKind::Trigger;
    EXPECT_EQ(reveals, 1);
}

}  // namespace
