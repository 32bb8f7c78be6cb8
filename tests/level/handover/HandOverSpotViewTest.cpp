/*
 * Runs a hand-over spot on the level's loop and checks what it shows: strokes that light and
 * breathe under the player, a plate that grows while resources flow, and a ring that counts off
 * the share paid. The fixture plays the receiver's part by invoking the OnSpot and HandOver events
 * from fixed steps, steered by the PlayerOn and Flowing flags. A test sets those flags, or Left,
 * advances the loop and reads colours, scales and opacity from the child objects. The last tests
 * validate parameters only and make no spot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/render/Opacity.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/SceneObject.h"
#include "framework/ReactiveEvent.h"
#include "level/LevelPartFixture.h"
#include "level/handover/HandOverSpotView.h"
#include "support/AllocationCounter.h"

namespace {

using Json = nlohmann::ordered_json;
using Tidewren::HandOverSpotView;

// The same colours as the hex strings in Make. The two must be changed together, because strokes
// are told apart by exact colour.
const Engine::Rgb Idle{0x20, 0x40, 0x60};
const Engine::Rgb Lit{0xC0, 0x80, 0x00};
const Engine::Rgb Fill{0x00, 0xFF, 0x00};

// A spot made from its parameters as a template gives them, on the level's
// loop, driven the way its receiver drives it: the player reported on every
// physics step it stands there, and hand-overs at the purse's pace.
class HandOverSpotViewTest : public Testing::LevelPartFixture {
protected:
    // The callback runs on fixed steps, not frames, so a flag set by a test takes effect at the
    // next physics step.
    HandOverSpotViewTest() {
        Reports = Scheduler.EveryFixedStep([this] {
            // The player pointer is null: in these tests only the fact of the report counts, not
            // who is standing there.
            if (PlayerOn) OnSpot.Invoke(nullptr);
            // One hand-over every 12 steps (0.24 s), the first at once.
            if (Flowing && FlowSteps++ % 12 == 0) HandOverOne();
            // Starting from zero again makes the next flow hand over on its first step instead of
            // somewhere within the 12.
            if (!Flowing) FlowSteps = 0;
        });
    }

    void HandOverOne() { HandOver.Invoke({Tidewren::ResourceType::Crystal, 1}); }

    // Places the three known colours over the caller's parameters and connects the spot to the
    // fixture's events. With priced false LeftToPay is null, which is how a spot without a price
    // is made. Price is handed over here, so a test that needs another one must set it before the
    // call. Spot then points to the newest spot, and the helpers below read from that one.
    HandOverSpotView& Make(Json parameters, bool priced = false) {
        parameters["idleColor"] = "#204060";
        parameters["litColor"] = "#C08000";
        parameters["fillColor"] = "#00FF00";
        Engine::SceneObject& object = World.CreateObject("Spot");
        auto& spot = static_cast<HandOverSpotView&>(Registry.Create("HandOverSpotView", object, parameters));
        const HandOverSpotView::Ctx ctx{.OnPlayerOnSpot = &OnSpot,
                                        .OnHandOver = &HandOver,
                                        .LeftToPay = priced ? &Left : nullptr,
                                        .Price = Price,
                                        .Services = &Services};
        spot.SetCtx(ctx);
        Spot = &spot;
        return spot;
    }
    HandOverSpotView& MakeOutline() {
        return Make({{"width", 3.5}, {"length", 2.0}, {"fillAlpha", 0.5}, {"fillSeconds", 0.6}});
    }

    // The child must exist: the result of the search is dereferenced unchecked. Strokes are named
    // Line0, Line1 and on for an outline and Tick0, Tick1 and on for a ring; the plate is Fill.
    Engine::SceneObject& Piece(const std::string& name) const { return *Spot->Object().FindChild(name); }
    Engine::Rgb ColorOf(const std::string& name) const {
        return Piece(name).GetComponent<Engine::PrimitiveMesh>()->Desc().Color;
    }
    float PlateAlpha() const { return Piece("Fill").GetComponent<Engine::Opacity>()->Alpha(); }
    float PlateScale() const { return Piece("Fill").LocalScale().x; }
    // The pieces that are strokes of the line, in order.
    std::vector<Engine::SceneObject*> Strokes() const {
        std::vector<Engine::SceneObject*> strokes;
        for (std::size_t i = 0; i < Spot->Object().ChildCount(); ++i) {
            Engine::SceneObject& child = Spot->Object().Child(i);
            // The plate is a child like the strokes but has its own colour and scale, so it would
            // spoil the counts.
            if (child.Name() != "Fill") strokes.push_back(&child);
        }
        return strokes;
    }
    // Counts exact matches only. A lit stroke that has breathed some way towards white matches
    // neither Idle nor Fill.
    int StrokesIn(Engine::Rgb color) const {
        int count = 0;
        for (const Engine::SceneObject* stroke : Strokes()) {
            if (stroke->GetComponent<Engine::PrimitiveMesh>()->Desc().Color == color) ++count;
        }
        return count;
    }
    // Colour alone would not do: a lit line is also made thicker, so calm means the scale is back
    // to 1 as well.
    bool AllStrokesIdle() const {
        const auto strokes = Strokes();
        return static_cast<std::size_t>(StrokesIn(Idle)) == strokes.size() &&
               std::all_of(strokes.begin(), strokes.end(),
                           [](const Engine::SceneObject* s) { return s->LocalScale() == glm::vec3(1.0f); });
    }

    bool PlayerOn = false;
    bool Flowing = false;
    // Steps since the flow began. It advances only while Flowing is set.
    int FlowSteps = 0;
    std::int32_t Price = 10;
    Tidewren::Tools::ReactiveEvent<Tidewren::IPlayer*> OnSpot;
    Tidewren::Tools::ReactiveEvent<Tidewren::ReceivedResourcesInfo> HandOver;
    // What is still to pay, not what has been paid. It starts equal to the default Price, so
    // nothing is paid yet.
    Engine::ReactiveProperty<std::int32_t> Left{10};
    // Declared after the events, so it is destroyed before them and before the fixture state its
    // callback uses.
    Engine::Subscription Reports;
    HandOverSpotView* Spot = nullptr;
};

// The whole visit: calm, lit while the player stands there (brighter, and
// breathing), filling while the hand-overs go on, empty again once they
// stop, calm once the player has gone.
TEST_F(HandOverSpotViewTest, IdleThenLitOnEnterThenFillingWhileFlowingThenIdleAfterExit) {
    MakeOutline();
    Loop.Advance(0.5);
    EXPECT_FALSE(Spot->IsPlayerOn());
    EXPECT_TRUE(AllStrokesIdle()) << "calm before anyone comes";
    EXPECT_EQ(PlateAlpha(), 0.0f) << "no plate while nothing flows";

    PlayerOn = true;
    // At 0.02 s a step this is long enough for the player to be reported, yet short enough to
    // catch the glow on its way up.
    Loop.Advance(0.05);
    EXPECT_TRUE(Spot->IsPlayerOn());
    EXPECT_GT(Spot->Glow(), 0.0f) << "lighting up at once";
    Loop.Advance(0.2);
    ASSERT_EQ(Spot->Glow(), 1.0f) << "fully lit within " << HandOverSpotView::GlowRiseSeconds << " s";
    // Over one breath the lit line goes from its lit colour towards white
    // and back; it is never the idle colour and always thicker.
    int brightest = 0, dimmest = 255 * 3;
    // 72 frames are 1.2 s at 60 frames a second.
    for (int frame = 0; frame < 72; ++frame) {
        Loop.RunFrames(1);
        const Engine::Rgb color = ColorOf("Line0");
        ASSERT_NE(color, Idle);
        ASSERT_GE(color.R, Lit.R);
        ASSERT_GE(color.G, Lit.G);
        ASSERT_GE(color.B, Lit.B);
        ASSERT_FLOAT_EQ(Piece("Line0").LocalScale().z, HandOverSpotView::LitLineScale);
        brightest = std::max(brightest, color.R + color.G + color.B);
        dimmest = std::min(dimmest, color.R + color.G + color.B);
    }
    // The lit colour adds up to 192 + 128 + 0 = 320, so the brightest frame has to pass 420.
    EXPECT_EQ(dimmest, Lit.R + Lit.G + Lit.B) << "the pulse comes back to the lit colour";
    EXPECT_GT(brightest, dimmest + 100) << "and visibly brightens";
    EXPECT_EQ(PlateAlpha(), 0.0f) << "lit is not filling";

    Flowing = true;
    // About half of the 0.6 s set as fillSeconds, hence the wide limits around one half. The next
    // 0.5 s take it past the end.
    Loop.Advance(0.3);
    EXPECT_TRUE(Spot->IsFlowing());
    const float halfway = Spot->Fill();
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.8f) << "it grows, it does not jump";
    EXPECT_GT(PlateScale(), 0.2f);
    EXPECT_LT(PlateScale(), 1.0f);
    Loop.Advance(0.5);
    EXPECT_EQ(Spot->Fill(), 1.0f);
    EXPECT_FLOAT_EQ(PlateAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(PlateScale(), 1.0f);

    Flowing = false;
    // Sent by hand so that the hold is timed from a known moment and not from wherever the 12-step
    // rhythm happened to be.
    HandOverOne();  // the last one
    Loop.Advance(HandOverSpotView::FlowHoldSeconds - 0.1);
    EXPECT_EQ(Spot->Fill(), 1.0f) << "a pause between two hand-overs is not the end of the flow";
    // The hold has 0.1 s left at this point, so the plate has about 0.4 s to empty completely.
    Loop.Advance(0.5);
    EXPECT_FALSE(Spot->IsFlowing());
    EXPECT_EQ(Spot->Fill(), 0.0f);
    EXPECT_EQ(PlateAlpha(), 0.0f);
    EXPECT_EQ(Spot->Glow(), 1.0f) << "still lit while the player stays";

    PlayerOn = false;
    Loop.Advance(0.05);
    EXPECT_FALSE(Spot->IsPlayerOn()) << "off from the first step without the player";
    // The fall is given its full time on top of the 0.05 s above, which covers the steps needed to
    // notice that the player has gone.
    Loop.Advance(HandOverSpotView::GlowFallSeconds);
    EXPECT_EQ(Spot->Glow(), 0.0f);
    EXPECT_TRUE(AllStrokesIdle()) << "calm again";
}

// At 60 frames a second some frames take no physics step: the player stays
// on through them, the spot does not flicker.
TEST_F(HandOverSpotViewTest, ThePlayerStaysOnThroughFramesWithoutAPhysicsStep) {
    MakeOutline();
    PlayerOn = true;
    Loop.Advance(0.1);
    int withoutStep = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // With 50 steps to 60 frames about one frame in six takes no step. Comparing the count
        // before and after finds those frames, and the check at the end makes sure there were
        // some.
        const std::int64_t steps = Loop.Time().FixedStepCount;
        Loop.RunFrames(1);
        if (Loop.Time().FixedStepCount == steps) ++withoutStep;
        ASSERT_TRUE(Spot->IsPlayerOn()) << "frame " << frame;
    }
    EXPECT_GT(withoutStep, 0) << "the case was met";
}

struct PaidRow {
    std::int32_t Price;
    std::int32_t Left;
    int Ticks;  // of 30
};

// The fixture is already a gtest Test, so only the parameter interface is added. Deriving from
// TestWithParam would bring in Test a second time.
class PadRingTest : public HandOverSpotViewTest, public ::testing::WithParamInterface<PaidRow> {};

// A pad's ring shows the share of the price paid, tick by tick clockwise
// from the top, whether or not the player stands there.
TEST_P(PadRingTest, TheRingShowsTheSharePaid) {
    const PaidRow& row = GetParam();
    // Must come before Make, which passes the price on.
    Price = row.Price;
    Make({{"shape", "ring"}, {"radius", 1.45}, {"segments", 30}, {"lineWidth", 0.2}}, true);
    // Set after the spot is made, so the ring has to follow a change in Left. The second that
    // follows gives the ticks time to count up.
    Left.SetValue(row.Left);
    Loop.Advance(1.0);
    EXPECT_EQ(StrokesIn(Fill), row.Ticks);
    EXPECT_EQ(StrokesIn(Idle), 30 - row.Ticks) << "the rest calm: nobody stands there";
    for (int i = 0; i < row.Ticks; ++i) EXPECT_EQ(ColorOf("Tick" + std::to_string(i)), Fill) << "tick " << i;
}

// The share is paid / price * 30, rounded down: 5 of 10 gives 15. The ends are special. 1 of 1000
// is 0.03 of a tick and still shows 1, while 999 of 1000 is 29.97 and stays at 29. A Left of -4
// means 14 paid of 10 and is held at 30.
INSTANTIATE_TEST_SUITE_P(Shares, PadRingTest,
                         ::testing::Values(PaidRow{10, 10, 0},     // nothing paid
                                           PaidRow{10, 9, 3},      // a tenth
                                           PaidRow{10, 5, 15},     // half
                                           PaidRow{3, 1, 20},      // two thirds, rounded down
                                           PaidRow{1000, 999, 1},  // any coin shows
                                           PaidRow{1000, 1, 29},   // full only when paid
                                           PaidRow{10, 0, 30},     // paid
                                           PaidRow{10, -4, 30}));  // paid over

TEST_F(HandOverSpotViewTest, ThePadRingFillsAsCoinsArriveAndLightsWhileThePlayerPays) {
    Make({{"shape", "ring"}, {"radius", 1.45}, {"segments", 30}, {"lineWidth", 0.2}}, true);
    PlayerOn = true;
    Loop.Advance(0.5);
    EXPECT_EQ(StrokesIn(Fill), 0);
    // Neither filled nor idle leaves only the lit look, in whatever shade the breath has reached.
    EXPECT_EQ(StrokesIn(Idle), 0) << "every tick lit";
    // 4 of 10 paid is 12 of the 30 ticks. After one frame some of them show but not all.
    Left.SetValue(6);
    Loop.RunFrames(1);
    const int early = StrokesIn(Fill);
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 12) << "the ticks count up to the share";
    Loop.Advance(0.5);
    // The paid ticks match Fill exactly although the player is still on, so the breathing does not
    // touch them.
    EXPECT_EQ(StrokesIn(Fill), 12);
}

// Made once when the object is placed, then only recoloured and rescaled:
// however long the spot is lit, filled and breathing, no object is made and
// nothing is allocated.
TEST_F(HandOverSpotViewTest, TheSpotIsMadeOnceAndUpdatedInPlace) {
    MakeOutline();
    const std::size_t pieces = Spot->Object().ChildCount();
    EXPECT_GT(pieces, 4u) << "sides, corners and the plate";
    PlayerOn = true;
    Flowing = true;
    Loop.Advance(1.0);  // lit and full
    // Counted only after a second of running, so whatever is set up on first use is not held
    // against the steady state.
    const std::size_t objects = World.LiveObjectCount();
    {
        // The inner scope ends the counting before the checks below. The 600 frames also run the
        // fixture's own reports and hand-overs, so those must not allocate either.
        Testing::AllocationCounter counter;
        Loop.RunFrames(600);
        EXPECT_EQ(counter.Count(), 0u) << "per frame";
    }
    EXPECT_EQ(World.LiveObjectCount(), objects);
    EXPECT_EQ(Spot->Object().ChildCount(), pieces);
    EXPECT_FLOAT_EQ(PlateAlpha(), 0.5f) << "it did go on showing";
}

// Field is the parameter the error must name, which for a clash between two is just one of them.
struct RefusedRow {
    Json Parameters;
    std::string Field;
};

// Lets gtest print the parameters as JSON when a row fails, instead of the raw bytes of the
// struct.
void PrintTo(const RefusedRow& row, std::ostream* out) { *out << row.Parameters.dump(); }

// Only the Registry is needed here, so these tests skip the events and reports of the spot
// fixture.
class HandOverSpotParametersTest : public Testing::LevelPartFixture {};
class RefusedSpotParametersTest : public HandOverSpotParametersTest,
                                  public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(RefusedSpotParametersTest, ABadParameterIsRefusedByName) {
    const RefusedRow& row = GetParam();
    try {
        Registry.Validate("HandOverSpotView", row.Parameters);
        FAIL() << "accepted " << row.Parameters.dump();
    } catch (const Engine::ComponentParameterError& error) {
        EXPECT_EQ(error.Field(), row.Field) << error.what();
    }
}

// Some rows fail only in combination. A corner radius of 0.6 is more than half of the length 1.0,
// and two lines of 0.1 use up a length of 0.2 so that nothing is left between them. A name that
// belongs to the other shape is refused like an unknown one, and so is a color with alpha digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedSpotParametersTest,
    ::testing::Values(RefusedRow{{{"shape", "square"}}, "shape"},
                      RefusedRow{{{"width", 2.0}, {"length", 1.0}, {"cornerRadius", 0.6}}, "cornerRadius"},
                      RefusedRow{{{"width", 2.0}, {"length", 0.2}, {"lineWidth", 0.1}, {"cornerRadius", 0}}, "lineWidth"},
                      RefusedRow{{{"width", 0.0}}, "width"},
                      RefusedRow{{{"radius", 1.0}}, "radius"},  // an outline has no radius
                      RefusedRow{{{"shape", "ring"}, {"width", 1.0}}, "width"},
                      RefusedRow{{{"shape", "ring"}, {"segments", 2.5}}, "segments"},
                      RefusedRow{{{"shape", "ring"}, {"segments", 2}}, "segments"},
                      RefusedRow{{{"shape", "ring"}, {"radius", 0.1}, {"lineWidth", 0.2}}, "lineWidth"},
                      RefusedRow{{{"idleColor", "#FFFFFF80"}}, "idleColor"},
                      RefusedRow{{{"litColor", "yellow"}}, "litColor"},
                      RefusedRow{{{"fillAlpha", 1.5}}, "fillAlpha"},
                      RefusedRow{{{"pulseSeconds", 0}}, "pulseSeconds"},
                      RefusedRow{{{"colour", "#FFFFFF"}}, "colour"}));

TEST_F(HandOverSpotParametersTest, TheDefaultsAndAFullSetAreAccepted) {
    // An empty object passes, so no parameter is required and the defaults must agree with one
    // another.
    EXPECT_NO_THROW(Registry.Validate("HandOverSpotView", Json::object()));
    EXPECT_NO_THROW(Registry.Validate("HandOverSpotView", Json{{"shape", "ring"}, {"radius", 1.45}, {"segments", 30},
                                                              {"lineWidth", 0.22}, {"lift", 0.05},
                                                              {"idleColor", "#F4F1E4"}, {"litColor", "#fff59d"},
                                                              {"fillColor", "#FFB300"}, {"pulseSeconds", 1.2},
                                                              {"fillSeconds", 0.6}}));
}

}  // namespace
