/*
 * Drives scene objects through activation, component addition and lookup, and checks what their
 * components see. Recorder components append a line to the shared Trace for each hook, so a test
 * acts on the object and then compares the whole list, which checks the order as well as the
 * presence of hooks. A hook line appears only when the effective state changes: the component's
 * own flag, its object and the parents above must all be on. The lookup tests compare addresses
 * instead, because the first match in order of addition is the one that counts.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/SceneFixture.h"

namespace {

using Lines = std::vector<std::string>;

class ComponentLifecycleTest : public Testing::SceneFixture {};

TEST_F(ComponentLifecycleTest, HooksFollowTheEnabledFlagAndTheActivityOfTheParents) {
    Engine::SceneObject& zone = World.CreateObject("Zone");
    Engine::SceneObject& farm = World.CreateObject("Farm", &zone);
    // Zone and Farm are both active here, so the enable hook follows the added hook within the
    // same call.
    auto& view = farm.AddComponent<Testing::LifecycleRecorder>(Trace, "view");
    EXPECT_EQ(Trace, (Lines{"view:added", "view:enable"}));
    EXPECT_TRUE(view.IsLive());

    struct Step {
        const char* What;
        // The lambdas below capture nothing, so they convert to this plain function pointer; all
        // they may touch comes in as arguments.
        void (*Do)(Engine::SceneObject& zone, Engine::SceneObject& farm, Engine::Component& view);
        Lines Expected;
        // Activity of the object alone: it stays true in the steps where only the component is
        // switched off.
        bool FarmActive;
    };
    // The steps build on each other, so their order matters. Switching the zone back on gives no
    // hook because the farm's own flag was cleared meanwhile; the enable comes one step later,
    // with the farm's flag. An empty list means the effective state did not change.
    const Step steps[] = {
        {"zone off", [](auto& z, auto&, auto&) { z.SetActive(false); }, {"view:disable"}, false},
        {"farm off under an inactive zone", [](auto&, auto& f, auto&) { f.SetActive(false); }, {}, false},
        {"zone on, farm still off", [](auto& z, auto&, auto&) { z.SetActive(true); }, {}, false},
        {"farm on", [](auto&, auto& f, auto&) { f.SetActive(true); }, {"view:enable"}, true},
        {"component off", [](auto&, auto&, auto& v) { v.SetEnabled(false); }, {"view:disable"}, true},
        {"farm off with the component off", [](auto&, auto& f, auto&) { f.SetActive(false); }, {}, false},
        {"farm on with the component off", [](auto&, auto& f, auto&) { f.SetActive(true); }, {}, true},
        {"component on", [](auto&, auto&, auto& v) { v.SetEnabled(true); }, {"view:enable"}, true},
        {"component on again", [](auto&, auto&, auto& v) { v.SetEnabled(true); }, {}, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        // Cleared before the step runs, so that the comparison sees this step's hooks alone.
        Trace.clear();
        step.Do(zone, farm, view);
        EXPECT_EQ(Trace, step.Expected);
        EXPECT_EQ(farm.IsActiveInHierarchy(), step.FarmActive);
    }
}

TEST_F(ComponentLifecycleTest, ComponentsAddedToInactiveObjectsWaitForActivation) {
    Engine::SceneObject& crate = World.CreateObject("Crate");
    crate.SetActive(false);
    crate.AddComponent<Testing::LifecycleRecorder>(Trace, "a");
    crate.AddComponent<Testing::LifecycleRecorder>(Trace, "b");
    // Adding still runs OnAdded on an inactive object; only the enable hook is held back, and it
    // later comes in order of addition.
    EXPECT_EQ(Trace, (Lines{"a:added", "b:added"}));
    Trace.clear();
    crate.SetActive(true);
    EXPECT_EQ(Trace, (Lines{"a:enable", "b:enable"}));
}

struct Marker : Engine::Component {};
struct OtherMarker : Engine::Component {};

TEST_F(ComponentLifecycleTest, FindsComponentsOnTheObjectAndBelow) {
    Engine::SceneObject& player = World.CreateObject("Player");
    Engine::SceneObject& body = World.CreateObject("Body", &player);
    Engine::SceneObject& hidden = World.CreateObject("Hidden", &player);
    auto& first = body.AddComponent<Marker>();
    auto& second = body.AddComponent<Marker>();
    auto& hiddenMarker = hidden.AddComponent<OtherMarker>();
    hidden.SetActive(false);

    EXPECT_EQ(player.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(body.GetComponent<Marker>(), &first);
    // The base class matches either marker, so the one added first is returned.
    EXPECT_EQ(body.GetComponent<Engine::Component>(), &first);
    EXPECT_EQ(player.GetComponentInChildren<Marker>(), &first);
    EXPECT_EQ(player.GetComponentInChildren<OtherMarker>(), nullptr) << "skips inactive objects";
    EXPECT_EQ(player.GetComponentInChildren<OtherMarker>(true), &hiddenMarker);
    std::vector<Marker*> markers;
    // The element type of the vector selects what is collected, here two components of the same
    // object.
    player.GetComponentsInChildren(markers);
    EXPECT_EQ(markers, (std::vector<Marker*>{&first, &second}));
    EXPECT_EQ(body.ComponentCount(), 2u);
}

// Left open for deriving, so a lookup for Walker can be answered by a Runner as well as by a plain
// Walker.
class Walker : public Engine::Component {};
class Runner final : public Walker {};
class Sign final : public Engine::Component {};
// Not derived from Component, so finding it takes a cast across the object's two bases at run
// time.
struct IGreeter {
    virtual ~IGreeter() = default;
};
// Looks itself up, by its interface, while being added.
class Greeter final : public Engine::Component, public IGreeter {
public:
    IGreeter* FoundWhenAdded = nullptr;

protected:
    // Runs inside AddComponent, so the component has to be findable before its own OnAdded is
    // called.
    void OnAdded() override { FoundWhenAdded = Object().GetComponent<IGreeter>(); }
};

// Lookups by a base class or an interface are remembered by the object; each
// added component must make them look again, the answer staying the first
// match in order of addition.
TEST_F(ComponentLifecycleTest, LookupsByBaseOrInterfaceFollowTheComponentsAsTheyAreAdded) {
    Engine::SceneObject& object = World.CreateObject("Object");
    const Engine::SceneObject& seen = object;
    object.AddComponent<Sign>();
    // Misses first: a remembered "none" must not outlive the arrival of a component that matches.
    EXPECT_EQ(object.GetComponent<Walker>(), nullptr);
    EXPECT_EQ(object.GetComponent<IGreeter>(), nullptr);
    EXPECT_EQ(object.GetComponent<Runner>(), nullptr);

    auto& runner = object.AddComponent<Runner>();
    EXPECT_EQ(object.GetComponent<Walker>(), &runner);
    // Looking through a const object for a const type has to give the same component as the plain
    // lookup.
    EXPECT_EQ(seen.GetComponent<const Runner>(), &runner);
    EXPECT_EQ(object.GetComponent<IGreeter>(), nullptr);

    auto& greeter = object.AddComponent<Greeter>();
    // The interface is a second base of Greeter, so the cast turns the component's address into
    // that of its interface part before comparing.
    EXPECT_EQ(greeter.FoundWhenAdded, static_cast<IGreeter*>(&greeter)) << "a lookup made before it came";
    EXPECT_EQ(object.GetComponent<IGreeter>(), static_cast<IGreeter*>(&greeter));

    // Comes after the Runner, which is a Walker too, so it must not take over as the answer for
    // Walker.
    auto& plainWalker = object.AddComponent<Walker>();
    // More kinds of lookup than the object remembers, over and over.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(object.GetComponent<Walker>(), &runner) << "the first in order of addition";
        EXPECT_EQ(object.GetComponent<IGreeter>(), static_cast<IGreeter*>(&greeter));
        // Sign was added before the others, which makes it the first match for the common base.
        EXPECT_EQ(object.GetComponent<Engine::Component>(), object.GetComponent<Sign>());
        EXPECT_EQ(seen.GetComponent<const Walker>(), &runner);
    }
    std::vector<Walker*> walkers;
    object.GetComponentsInChildren(walkers);
    EXPECT_EQ(walkers, (std::vector<Walker*>{&runner, &plainWalker}));
}

class Throwing : public Engine::Component {
protected:
    // Thrown while AddComponent enables the component; the test goes on only if the exception is
    // kept from the caller.
    void OnEnable() override { throw std::runtime_error("broken view"); }
};

TEST_F(ComponentLifecycleTest, AHookThatThrowsIsLoggedAndTheOthersStillRun) {
    Engine::SceneObject& object = World.CreateObject("Object");
    object.AddComponent<Throwing>();
    object.AddComponent<Testing::LifecycleRecorder>(Trace, "after");
    EXPECT_TRUE(Log.Contains("broken view"));
    EXPECT_EQ(Trace, (Lines{"after:added", "after:enable"}));
}

}  // namespace
