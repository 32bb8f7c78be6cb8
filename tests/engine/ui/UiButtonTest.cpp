/*
 * Checks that a button clicks on a press and release over it, and what stops, ends or redirects
 * such a press. The fixture builds a popup with one button, and the tests feed pointer events to
 * the root as whole frames through Send and Tap. Results are read from two sides: ClickCount on
 * the button, and Trace, which the fixture's own listener fills. Later tests add listeners that
 * close, destroy or throw during a click, and a joystick that competes for the same touches.
 */
#include <gtest/gtest.h>

#include "engine/input/FloatingJoystick.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiFixture.h"

namespace {

// A popup panel (200x200 around the centre) holding an "Ok" button of
// 100x50 at its centre: the button spans (220, 455)-(320, 505).
class UiButtonTest : public Testing::UiFixture {
protected:
    // The member initialisers have already placed Popup and OkObject when this body runs, so it
    // only adds components to them and stores the pointers the tests use.
    UiButtonTest() {
        Popup.AddComponent<Engine::UiPanel>().Color = {0.1f, 0.1f, 0.1f, 1.0f};
        Face = &OkObject.AddComponent<Engine::UiPanel>();
        Ok = &OkObject.AddComponent<Engine::UiButton>();
        // This listener is registered before those the tests add, and each click it hears puts one
        // entry into Trace.
        _okListener = Ok->AddClickListener([this] { MarkAtFrame("ok"); });
    }

    // The middle of the 540x960 screen, which is also the middle of the button.
    static constexpr glm::vec2 OnOk{270, 480};
    // At y 530 the point lies below the button's bottom edge at 505 but above the popup's at 580.
    static constexpr glm::vec2 OffOk{270, 530};  // on the popup, off the button

    // Popup must stay declared above OkObject: members are initialised in order of declaration,
    // and OkObject takes Popup as its parent.
    Engine::SceneObject& Popup = Place("Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    Engine::SceneObject& OkObject = Place("Ok", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, &Popup);
    Engine::UiPanel* Face;
    Engine::UiButton* Ok;

private:
    Engine::Subscription _okListener;
};

// Send runs no loop frame, so the click is marked with frame 0 and the expected entry is "ok@0".
TEST_F(UiButtonTest, ATapOnAShownButtonClicksItOnce) {
    Tap(OnOk);
    EXPECT_EQ(Trace, (std::vector<std::string>{"ok@0"}));
    EXPECT_EQ(Ok->ClickCount(), 1u);
    Tap(OffOk);
    Tap({5, 5});
    EXPECT_EQ(Ok->ClickCount(), 1u) << "taps beside it do nothing";
}

// The three sequences use the same pointer and share one running Trace, so a size that stays at 1
// means the later two added no click.
TEST_F(UiButtonTest, TheClickComesOnReleaseOverTheButton) {
    Send({Down(OnOk)});
    EXPECT_TRUE(Ok->IsPressed());
    EXPECT_TRUE(Trace.empty()) << "not on the way down";
    // (300, 490) is still within (220, 455)-(320, 505), so moving there does not give up the
    // press.
    Send({Move({300, 490}), Up({300, 490})});
    EXPECT_EQ(Trace.size(), 1u) << "a wobble inside still clicks";

    Send({Down(OnOk), Move(OffOk), Up(OffOk)});
    EXPECT_EQ(Trace.size(), 1u) << "dragged off before release: no click";
    EXPECT_FALSE(Ok->IsPressed());

    // The reverse of the case before: the release is over the button, but the press started on the
    // popup beside it.
    Send({Down(OffOk), Move(OnOk), Up(OnOk)});
    EXPECT_EQ(Trace.size(), 1u) << "the press did not begin on it";
}

// Each case on a fresh button, so counts start at zero.
class UiButtonHideTest : public Testing::UiFixture {};

// Hides the button in one way, taps, undoes it and taps again. The first tap must leave the count
// at 0 and the second must bring it to 1, which shows that hiding leaves no lasting mark on the
// button.
TEST_F(UiButtonHideTest, EachWayOfHidingStopsClicksAndShowingAgainRestoresThem) {
    using Setter = void (*)(Engine::SceneObject& button, Engine::SceneObject& popup, bool hidden);
    struct Case {
        const char* Name;
        Setter Apply;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer Setter. Each one
    // takes both objects and uses the one its case needs; h is true to hide and false to undo it.
    const Case cases[] = {
        {"button inactive", [](Engine::SceneObject& b, Engine::SceneObject&, bool h) { b.SetActive(!h); }},
        {"parent inactive", [](Engine::SceneObject&, Engine::SceneObject& p, bool h) { p.SetActive(!h); }},
        {"component disabled",
         [](Engine::SceneObject& b, Engine::SceneObject&, bool h) { b.GetComponent<Engine::UiButton>()->SetEnabled(!h); }},
        {"not interactable",
         [](Engine::SceneObject& b, Engine::SceneObject&, bool h) { b.GetComponent<Engine::UiButton>()->Interactable = !h; }},
        {"faded out",
         [](Engine::SceneObject& b, Engine::SceneObject&, bool h) { b.GetComponent<Engine::UiPanel>()->SetAlpha(h ? 0.0f : 1.0f); }},
        {"scaled to nothing",
         [](Engine::SceneObject& b, Engine::SceneObject&, bool h) { b.SetLocalScale(glm::vec3(h ? 0.0f : 1.0f)); }},
        {"moved out of the root",
         [](Engine::SceneObject& b, Engine::SceneObject& p, bool h) { b.SetParent(h ? nullptr : &p, false); }},
    };
    for (const Case& c : cases) {
        Engine::SceneObject& popup = Place("Popup", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
        Engine::SceneObject& button = Place("Button", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, &popup);
        // The "faded out" case reaches for this panel through GetComponent, so the button must
        // have one even though a click does not depend on it in the other cases.
        button.AddComponent<Engine::UiPanel>();
        auto& ok = button.AddComponent<Engine::UiButton>();

        c.Apply(button, popup, true);
        Tap({270, 480});
        EXPECT_EQ(ok.ClickCount(), 0u) << c.Name;
        c.Apply(button, popup, false);
        Tap({270, 480});
        EXPECT_EQ(ok.ClickCount(), 1u) << c.Name << ": shown again, it clicks";
        // Both objects go before the next case places its own pair at the same spot.
        popup.Destroy();
        button.Destroy();
    }
}

// The cover is a later child of the root than the popup and spans (240, 450)-(300, 510), so OnOk
// lies within both buttons. It has no panel, so a button takes taps without a face of its own.
TEST_F(UiButtonTest, OnlyTheTopMostOfOverlappingButtonsClicks) {
    Engine::SceneObject& cover = Place("Cover", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
    auto& top = cover.AddComponent<Engine::UiButton>();
    Tap(OnOk);
    EXPECT_EQ(top.ClickCount(), 1u) << "drawn later, on top";
    EXPECT_EQ(Ok->ClickCount(), 0u);

    // A disabled control on top still covers the one below.
    top.Interactable = false;
    // The count of the cover stays at 1 and that of the button below at 0: the tap is used up
    // without clicking either.
    Tap(OnOk);
    EXPECT_EQ(Ok->ClickCount(), 0u);
    EXPECT_EQ(top.ClickCount(), 1u);

    // An input blocker swallows the tap just the same.
    cover.Destroy();
    // Fill stretches the blocker over the whole root, and as the newest child it lies above the
    // popup.
    Fill("Blocker").AddComponent<Engine::UiInputBlocker>();
    Tap(OnOk);
    EXPECT_EQ(Ok->ClickCount(), 0u);
}

// Pointer 2 lands on the button while pointer 1 still holds it, and the two releases together give
// one click, not two.
TEST_F(UiButtonTest, ManyFingersOnOneButtonMakeOneClickPerPress) {
    Send({Down(OnOk, 1), Down({250, 470}, 2), Up({250, 470}, 2), Up(OnOk, 1)});
    EXPECT_EQ(Ok->ClickCount(), 1u);
    // A lost release: the next down on the same pointer starts afresh.
    Send({Down(OnOk, 3)});
    // Pointer 3 is already down from the frame before. The repeated down replaces that press, so
    // the one release adds one click and the total is 2.
    Send({Down(OnOk, 3), Up(OnOk, 3)});
    EXPECT_EQ(Ok->ClickCount(), 2u);
}

TEST_F(UiButtonTest, APressEndsWhenTheButtonIsHiddenBeforeTheRelease) {
    Send({Down(OnOk)});
    OkObject.SetActive(false);
    // An empty queue still makes the root process a frame while the button is inactive. The press
    // has to end there, with no pointer event to end it, or the release after the button is shown
    // again would click.
    Send({});
    OkObject.SetActive(true);
    Send({Up(OnOk)});
    EXPECT_EQ(Ok->ClickCount(), 0u);
    EXPECT_FALSE(Ok->IsPressed());
}

// All four events travel in one queue, so the second press must be tested against the popup's
// state after the first click, not against its state at the start of the frame.
TEST_F(UiButtonTest, AClickThatClosesThePopupTakesEffectForTheNextTapOfTheFrame) {
    Engine::Subscription closes = Ok->AddClickListener([this] { Popup.SetActive(false); });
    Send({Down(OnOk), Up(OnOk), Down(OnOk), Up(OnOk)});
    EXPECT_EQ(Ok->ClickCount(), 1u);
}

// Covers both ways to a click, the direct call of Click and a tap, before and after the button's
// object is destroyed. Ok is still used after Destroy, which works because the objects are freed
// when the loop runs a frame and none is run here.
TEST_F(UiButtonTest, ListenersEndWithTheButtonsObject) {
    std::vector<std::string> heard;
    Engine::Subscription second = Ok->AddClickListener([&] { heard.push_back("second"); });
    // The fixture's listener and this one make two.
    EXPECT_EQ(Ok->ListenerCount(), 2u);
    EXPECT_TRUE(second.IsActive());

    Ok->Click();
    EXPECT_EQ(heard.size(), 1u);
    OkObject.Destroy();
    EXPECT_FALSE(second.IsActive()) << "ended by the destruction";
    EXPECT_EQ(Ok->ListenerCount(), 0u);
    Tap(OnOk);
    Ok->Click();
    EXPECT_EQ(heard.size(), 1u);
    // The one entry comes from the first Click; the fixture's listener was ended along with the
    // second.
    EXPECT_EQ(Trace.size(), 1u);
    EXPECT_FALSE(Ok->AddClickListener([] {}).IsActive()) << "a destroyed button takes no listeners";
}

// Destroying the popup takes the button below it along while its listeners are being called. The
// fixture's listener ran first and is in Trace once. Whether "after" is still heard is left open:
// only the first entry of heard is checked.
TEST_F(UiButtonTest, AListenerMayDestroyItsButtonDuringTheClick) {
    std::vector<std::string> heard;
    Engine::Subscription destroys = Ok->AddClickListener([&] {
        heard.push_back("destroying");
        Popup.Destroy();
    });
    Engine::Subscription after = Ok->AddClickListener([&] { heard.push_back("after"); });
    Tap(OnOk);
    Tap(OnOk);
    EXPECT_EQ(Trace.size(), 1u);
    EXPECT_EQ(heard.front(), "destroying");
    // Ok may be read here, but no longer once the frame below has run, so the last check goes by
    // Trace alone.
    EXPECT_EQ(Ok->ClickCount(), 1u);
    Loop.RunFrames(1);  // the objects are freed; nothing dangles
    Tap(OnOk);
    EXPECT_EQ(Trace.size(), 1u);
}

// The throwing listener sits between the fixture's and the counting one, so later reaching 1 shows
// that the exception did not cut the round short.
TEST_F(UiButtonTest, AListenerThatThrowsIsLoggedAndTheOthersRun) {
    Engine::Subscription throws = Ok->AddClickListener([] { throw std::runtime_error("boom"); });
    int later = 0;
    Engine::Subscription counts = Ok->AddClickListener([&] { ++later; });
    Tap(OnOk);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(Trace.size(), 1u);
    EXPECT_TRUE(Log.Contains("boom"));
}

TEST_F(UiButtonTest, ButtonsComeBeforeTheJoystickWhateverTheOrder) {
    // The joystick area is created last, so it is drawn over the button,
    // yet a touch on the button is the button's.
    auto& stick = Fill("Stick").AddComponent<Engine::FloatingJoystick>();
    // The finger slides 100 to the right, off the button, without lifting. The touch still belongs
    // to the button it began on, so the stick must not pick it up halfway.
    Send({Down(OnOk), Move({370, 480})});
    EXPECT_FALSE(stick.IsTouched());
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));
    Send({Up({370, 480})});
    // (100, 100) is outside the popup as well, and the drag of 90 to the right is enough to push
    // the direction past 0.5.
    Send({Down({100, 100}), Move({190, 100})});
    EXPECT_TRUE(stick.IsTouched()) << "elsewhere the stick takes the touch";
    EXPECT_GT(stick.Direction().x, 0.5f);
}

// The game was away while the finger lifted and the key went up: neither
// release ever arrives.
TEST_F(UiButtonTest, ReleasingAllLetsGoOfHeldButtonsSticksAndKeys) {
    auto& stick = Fill("Stick").AddComponent<Engine::FloatingJoystick>();
    Engine::InputQueue keys;
    keys.Push({Engine::InputEvent::Kind::KeyDown, 0, {}, "W"});
    // Pointer 1 holds the button while pointer 2 drags the stick from y 100 to y 10, which is up,
    // as y grows downwards on the screen.
    Send({Down(OnOk, 1), Down({100, 100}, 2), Move({100, 10}, 2)});
    Root.ProcessInput(keys);
    ASSERT_TRUE(Ok->IsPressed());
    ASSERT_TRUE(stick.IsTouched());

    Root.ReleaseAll();
    EXPECT_FALSE(Ok->IsPressed());
    EXPECT_FALSE(stick.IsTouched());
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f)) << "neither the finger nor the key steers";
    // The late move of pointer 2 must not steer either, since its touch was ended by ReleaseAll.
    Send({Up(OnOk, 1), Move({100, 200}, 2), Up({100, 200}, 2)});
    EXPECT_EQ(Ok->ClickCount(), 0u) << "a late release clicks nothing";
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f));

    // Called again with nothing held, which must not get in the way of the touches that follow.
    Root.ReleaseAll();
    Send({Down({100, 100}, 3), Move({190, 100}, 3)});
    EXPECT_GT(stick.Direction().x, 0.5f) << "a new touch steers again";
    // The same queue is handed over a second time, so W goes down again. Once the finger is lifted
    // the key alone steers, and the direction is exactly (0, 1), up.
    Root.ProcessInput(keys);
    Send({Up({190, 100}, 3)});
    EXPECT_EQ(stick.Direction(), glm::vec2(0.0f, 1.0f)) << "and a key pressed again";
}

}  // namespace
