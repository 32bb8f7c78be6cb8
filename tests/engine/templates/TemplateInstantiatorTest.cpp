/*
 * Checks how parsed templates become live scene objects, by building them in a world with physics
 * and then inspecting the result. A test turns JSON text into an ObjectTemplate through the shared
 * component registry, hands that to the instantiator, and looks at the objects, the collider count
 * and the trace. The registry must be filled before any text is parsed or instantiated, which the
 * fixture's constructor does. Components write into the fixture's trace, so the order of its lines
 * is part of what is checked. The failure tests also count live objects, because a build that
 * throws must take back what it made.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/Rotation.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/templates/TemplateInstantiator.h"
#include "engine/templates/TemplateTestSupport.h"

namespace {

using Testing::Lines;

// Reports, when first enabled, how many children its object has by then.
class TreeWitness : public Engine::Component {
public:
    // The trace is held by reference, so the vector must outlive the component.
    explicit TreeWitness(std::vector<std::string>& trace) : _trace(trace) {}

protected:
    // The count is read inside the hook, so it shows how much of the tree was attached at that
    // moment, not how it looks once Instantiate has returned.
    void OnEnable() override {
        _trace.push_back(Object().Name() + " enabled with " + std::to_string(Object().ChildCount()) + " children");
    }

private:
    std::vector<std::string>& _trace;
};

class TemplateInstantiatorTest : public Testing::PhysicsFixture {
protected:
    TemplateInstantiatorTest() {
        Testing::RegisterTestComponents(Registry, Physics);
        // The explicit return type keeps this a reference; plain lambda deduction would drop it
        // and return by value.
        Registry.Register("TreeWitness", [this](Engine::SceneObject& object, const nlohmann::ordered_json&) -> Engine::Component& {
            return object.AddComponent<TreeWitness>(Trace);
        });
        // The body only throws, so without the written return type the lambda would deduce void.
        // It is registered without a parameter check, and templates naming it still parse, so the
        // failure comes up in Instantiate.
        Registry.Register("Broken", [](Engine::SceneObject&, const nlohmann::ordered_json&) -> Engine::Component& {
            throw std::runtime_error("no view for this");
        });
    }

    Engine::ObjectTemplate Crystal() {
        return Engine::ParseObjectTemplate(Testing::kCrystalTemplate, "templates/crystal.json", Registry);
    }
    // The reference given here opens the expected error messages below, so changing it means
    // changing those strings too.
    Engine::ObjectTemplate FromText(const std::string& text) {
        return Engine::ParseObjectTemplate(text, "templates/inline.json", Registry);
    }

    Engine::ComponentRegistry Registry;
    // Declared after Registry, since members are initialised in declaration order and this
    // initialiser uses it. It also exists before the constructor body registers anything, so the
    // tests rely on it seeing later registrations.
    Engine::TemplateInstantiator Instantiator{World, Registry, &Physics};
};

TEST_F(TemplateInstantiatorTest, BuildsACharacterTemplate) {
    Engine::SceneObject& player = Instantiator.Instantiate(FromText(Testing::kCharacterTemplate));
    EXPECT_EQ(player.Name(), "Player");
    EXPECT_EQ(player.Parent(), nullptr);
    EXPECT_EQ(player.Position(), glm::vec3(0, 0, -2));
    EXPECT_TRUE(player.IsActiveInHierarchy());

    ASSERT_NE(player.GetComponent<Engine::PrimitiveMesh>(), nullptr);
    EXPECT_EQ(player.GetComponent<Engine::PrimitiveMesh>()->Desc().Shape, Engine::MeshShape::Capsule);
    auto* controller = player.GetComponent<Engine::CharacterController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FLOAT_EQ(controller->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(controller->Height(), 1.8f);
    auto* trigger = player.GetComponent<Engine::Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger()) << "the collider field comes before the components";
    // Neither child declares a collider. One of the two is the root's trigger sphere, the other
    // comes with the CharacterController.
    EXPECT_EQ(Physics.ColliderCount(), 2u);

    Engine::SceneObject* zone = player.FindChild("SwampZone");
    ASSERT_NE(zone, nullptr);
    EXPECT_FALSE(zone->IsActiveSelf());
    // An inactive child still gets its mesh component; the component just isn't live yet.
    EXPECT_FALSE(zone->GetComponent<Engine::PrimitiveMesh>()->IsLive());
    ASSERT_NE(player.FindChild("Hat"), nullptr);
    EXPECT_TRUE(player.FindChild("Hat")->IsActiveInHierarchy());
}

TEST_F(TemplateInstantiatorTest, KeepsTheTemplatesLocalPoseUnderAParent) {
    Engine::SceneObject& farm = World.CreateObject("Farm");
    farm.SetLocalPosition({10, 0, 0});
    farm.SetLocalRotation(Engine::EulerDegreesToRotation({0, 90, 0}));
    const Engine::ObjectTemplate crystal = Crystal();

    Engine::SceneObject& loose = Instantiator.Instantiate(crystal);
    Engine::SceneObject& placed = Instantiator.Instantiate(crystal, &farm);
    // The local pose must be the template's own in both cases: a parent changes where the object
    // ends up in the world, not the values stored on it.
    for (Engine::SceneObject* object : {&loose, &placed}) {
        EXPECT_EQ(object->LocalPosition(), glm::vec3(0.0f));
        // A quaternion and its negation describe the same turn, so the absolute dot product is
        // compared with 1 instead of the components.
        EXPECT_NEAR(std::abs(glm::dot(object->LocalRotation(), Engine::EulerDegreesToRotation({0, 45, 0}))), 1.0f, 1e-6f);
        EXPECT_EQ(object->LocalScale(), glm::vec3(0.8f));
    }
    EXPECT_EQ(placed.Parent(), &farm);
    EXPECT_NEAR(glm::distance(placed.Position(), glm::vec3(10, 0, 0)), 0.0f, 1e-5f);
    // The farm's 90 degrees and the crystal's 45 are about the same axis, so they add up to 135.
    EXPECT_NEAR(std::abs(glm::dot(placed.Rotation(), Engine::EulerDegreesToRotation({0, 135, 0}))), 1.0f, 1e-6f);
    // The effect child keeps its local offset, scaled by the crystal.
    EXPECT_NEAR(glm::distance(placed.FindChild("PickupEffect")->Position(), glm::vec3(10, 0.4f, 0)), 0.0f, 1e-5f);
}

TEST_F(TemplateInstantiatorTest, ComponentsComeInOrderAndSeeTheWholeTreeWhenEnabled) {
    Engine::SceneObject& root = Instantiator.Instantiate(FromText(R"({
      "name": "Root",
      "components": [{"type": "TreeWitness"}, {"type": "Probe", "parameters": {"speed": 2}}],
      "children": [{"name": "A", "components": [{"type": "TreeWitness"}]}, {"name": "B"}]
    })"));
    // Root reporting 2 means that A and B were both attached before its component was enabled.
    // Root's line also has to come before A's, parent first.
    EXPECT_EQ(Trace, (Lines{"Root enabled with 2 children", "A enabled with 0 children"}));
    auto* probe = root.GetComponent<Testing::ParameterProbe>();
    ASSERT_NE(probe, nullptr);
    // The nested braces build a JSON object from a key and value pair, so this is {"speed": 2} and
    // not an array.
    EXPECT_EQ(probe->Parameters, nlohmann::ordered_json({{"speed", 2}}));
    EXPECT_EQ(root.Child(0).Name(), "A");
    EXPECT_EQ(root.Child(1).Name(), "B");
}

TEST_F(TemplateInstantiatorTest, AnInactiveRootStaysInactive) {
    Engine::SceneObject& root = Instantiator.Instantiate(FromText(R"({
      "name": "Hidden", "active": false, "components": [{"type": "TreeWitness"}],
      "collider": {"shape": "sphere", "radius": 1}})"));
    EXPECT_FALSE(root.IsActiveSelf());
    // The witness and the collider belong to an inactive object, so neither takes effect yet: no
    // trace line and no collider in the physics world. SetActive then brings in both.
    EXPECT_EQ(Trace, Lines{});
    EXPECT_EQ(Physics.ColliderCount(), 0u);
    root.SetActive(true);
    EXPECT_EQ(Trace, (Lines{"Hidden enabled with 0 children"}));
    EXPECT_EQ(Physics.ColliderCount(), 1u);
}

TEST_F(TemplateInstantiatorTest, AFailedInstantiationLeavesNothingBehind) {
    // Broken stands last in the template, after the root's collider, a sibling and a Probe on the
    // same object, so the cleanup is tested with as much as possible in front of the failure.
    const Engine::ObjectTemplate broken = FromText(R"({
      "name": "Root", "collider": {"shape": "sphere", "radius": 1},
      "children": [{"name": "Ok"}, {"name": "Bad", "components": [{"type": "Probe"}, {"type": "Broken"}]}]})");
    try {
        Instantiator.Instantiate(broken);
        // This records a failure without leaving the test, so the leftover checks below still run.
        ADD_FAILURE() << "instantiated";
    } catch (const Engine::TemplateInstantiationError& error) {
        // Indexes count from zero: children[1] is Bad, and components[1] is the entry after its
        // Probe. The text after the last colon is the factory's own exception message.
        EXPECT_STREQ(error.what(), "templates/inline.json: children[1].components[1] (Broken): no view for this");
    }
    EXPECT_EQ(World.LiveObjectCount(), 0u);
    EXPECT_EQ(Physics.ColliderCount(), 0u);

    // Without a physics world the root's collider is a second reason to fail. Only the exception
    // type is checked, so it doesn't matter which of the two is met first.
    Engine::TemplateInstantiator withoutPhysics(World, Registry, nullptr);
    EXPECT_THROW(withoutPhysics.Instantiate(broken), Engine::TemplateInstantiationError);
    EXPECT_EQ(World.LiveObjectCount(), 0u);
}

// The message names the failing part by its place in the template, at any
// depth, and nothing of the template is left behind.
TEST_F(TemplateInstantiatorTest, AFailureNamesWhereInTheTemplateItCameFrom) {
    struct Case {
        const char* Template;
        bool WithPhysics;
        const char* Message;
    };
    // Each entry spells out Case because the loop deduces the list's type from its elements, and
    // bare braces would give it nothing to deduce from.
    for (const Case& c : {
             Case{R"({"name": "R", "components": [{"type": "Broken"}]})", true,
                  "templates/inline.json: (top level)components[0] (Broken): no view for this"},
             Case{R"({"name": "R", "children": [{"name": "A"}, {"name": "B", "children": [
                      {"name": "C", "components": [{"type": "Probe"}, {"type": "Probe"}, {"type": "Broken"}]}]}]})",
                  true, "templates/inline.json: children[1].children[0].components[2] (Broken): no view for this"},
             Case{R"({"name": "R", "collider": {"shape": "sphere", "radius": 1}})", false,
                  "templates/inline.json: (top level).collider: no physics world to hold it"},
             Case{R"({"name": "R", "children": [{"name": "A", "children": [{"name": "B"},
                      {"name": "C", "collider": {"shape": "sphere", "radius": 1}}]}]})",
                  false, "templates/inline.json: children[0].children[1].collider: no physics world to hold it"},
         }) {
        // Adds the expected message to any failure in this round, which tells the cases apart.
        SCOPED_TRACE(c.Message);
        // The physics pointer is fixed at construction, so each case needs its own instantiator.
        // They share one World, so the count below would also catch objects left by an earlier
        // case.
        Engine::TemplateInstantiator instantiator(World, Registry, c.WithPhysics ? &Physics : nullptr);
        try {
            instantiator.Instantiate(FromText(c.Template));
            ADD_FAILURE() << "instantiated";
        } catch (const Engine::TemplateInstantiationError& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
        EXPECT_EQ(World.LiveObjectCount(), 0u);
    }
}

TEST_F(TemplateInstantiatorTest, InstantiatedCollidersTakePartInContacts) {
    Engine::SceneObject& player = Instantiator.Instantiate(FromText(Testing::kCharacterTemplate));
    // Both recorders write to the same trace, so a single list shows that each side is told of the
    // other, and in which order.
    player.AddComponent<Testing::ContactRecorder>(Trace);
    Engine::SceneObject& crystal = Instantiator.Instantiate(Crystal());
    crystal.AddComponent<Testing::ContactRecorder>(Trace);
    // The crystal's template has no position, so it was made at the origin, 2 units from the
    // player. It has to be moved before the step, or there would be no contact to report.
    crystal.SetPosition({0, 0, -1.5f});  // 0.5 from the player, inside its trigger
    EXPECT_EQ(StepTrace(), (Lines{"Player enter Crystal", "Crystal enter Player"}));
}

}  // namespace
