/*
 * Checks the JSON form of object templates in both directions, and the messages for input that is
 * refused. Text goes through Parse, which hands it to the parser together with a reference and a
 * registry of known components; the registry decides which types and parameters are accepted.
 * Reading is checked field by field, writing by reading the result again and by comparing it with
 * an expected document. The table of bad templates pins down how an error names the file and the
 * path to the field. A last test covers the registry's own rules for names.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDecoders.h"
#include "engine/core/CaptureLog.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/templates/TemplateTestSupport.h"

namespace {

using Json = nlohmann::ordered_json;

class ObjectTemplateJsonTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so Registry and Physics can be used although they
    // are declared further down.
    ObjectTemplateJsonTest() { Testing::RegisterTestComponents(Registry, Physics); }

    // The reference is what error messages start with and what the template keeps as its
    // Reference; tests that look at neither use the default.
    Engine::ObjectTemplate Parse(const std::string& text, const std::string& reference = "templates/test.json") {
        return Engine::ParseObjectTemplate(text, reference, Registry);
    }

    // Declared before Physics, which is built from it; members are made in the order of
    // declaration.
    Engine::CaptureLog Log;
    Engine::PhysicsWorld Physics{Log};
    Engine::ComponentRegistry Registry;
};

// Walks both trees together, adding each child's name to the path, so that a failure deep down
// tells which node differs. Numbers that pass through the rotation or the float vectors get a
// tolerance; names, flags, meshes and colliders must be equal.
void ExpectSameNode(const Engine::TemplateNode& a, const Engine::TemplateNode& b, const std::string& path) {
    SCOPED_TRACE(path);
    EXPECT_EQ(a.Name, b.Name);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.Position[i], b.Position[i], 1e-5f);
        EXPECT_NEAR(a.Scale[i], b.Scale[i], 1e-5f);
    }
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(a.Rotation, b.Rotation)), 1.0f, 1e-6f);
    EXPECT_EQ(a.Active, b.Active);
    EXPECT_EQ(a.Mesh, b.Mesh);
    EXPECT_EQ(a.Collider, b.Collider);
    // ASSERT leaves this call on a mismatch, which keeps the loop below from indexing past the
    // shorter list. The callers go on with their other checks.
    ASSERT_EQ(a.Components.size(), b.Components.size());
    for (std::size_t i = 0; i < a.Components.size(); ++i) {
        EXPECT_EQ(a.Components[i].Type, b.Components[i].Type);
        EXPECT_EQ(a.Components[i].Parameters, b.Components[i].Parameters);
    }
    ASSERT_EQ(a.Children.size(), b.Children.size());
    for (std::size_t i = 0; i < a.Children.size(); ++i) {
        ExpectSameNode(a.Children[i], b.Children[i], path + "/" + a.Children[i].Name);
    }
}

// Between them the nodes use all six mesh shapes and the three collider shapes, optional fields
// both given and left out, and children two levels deep. The expected values in the first test
// depend on the order of the children here.
constexpr const char* kEveryField = R"({
  "name": "Farm",
  "position": [1.5, 0, -3.25],
  "rotation": [0, 90, 0],
  "scale": [2, 2, 2],
  "mesh": {"shape": "box", "size": [4, 2, 3], "color": "#a0522d"},
  "collider": {"shape": "box", "center": [0, 1, 0], "size": [4, 2, 3]},
  "components": [{"type": "Counter", "parameters": {"count": 3}}, {"type": "Probe"}],
  "children": [
    {"name": "Area", "collider": {"shape": "capsule", "radius": 1, "height": 2.5, "trigger": true}},
    {"name": "Sign", "active": false, "rotation": [10, -45, 5], "mesh": {"shape": "plane", "size": [1, 0.5]}},
    {"name": "Post", "mesh": {"shape": "cylinder", "radius": 0.1, "height": 2, "shadow": false}},
    {"name": "Roof", "mesh": {"shape": "cone", "radius": 2.5, "height": 1, "color": "#FF0000"}},
    {"name": "Bell", "mesh": {"shape": "sphere", "radius": 0.2},
     "collider": {"shape": "sphere", "radius": 0.3, "trigger": true},
     "children": [{"name": "Rope", "mesh": {"shape": "capsule", "radius": 0.05, "height": 0.5}}]}
  ]
})";

TEST_F(ObjectTemplateJsonTest, ReadsEveryField) {
    const Engine::ObjectTemplate farm = Parse(kEveryField, "templates/farm.json");
    EXPECT_EQ(farm.Reference, "templates/farm.json");
    const Engine::TemplateNode& root = farm.Root;
    EXPECT_EQ(root.Name, "Farm");
    EXPECT_EQ(root.Position, glm::vec3(1.5f, 0, -3.25f));
    // A yaw of 90 degrees turns forward from +z to +x; checking the turned vector avoids depending
    // on the sign of the quaternion.
    EXPECT_NEAR(glm::length(root.Rotation * glm::vec3(0, 0, 1) - glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
    EXPECT_EQ(root.Scale, glm::vec3(2.0f));
    ASSERT_TRUE(root.Mesh.has_value());
    EXPECT_EQ(root.Mesh->Shape, Engine::MeshShape::Box);
    EXPECT_EQ(root.Mesh->Size, glm::vec3(4, 2, 3));
    // The text has lower-case digits; a0, 52 and 2d are the red, green and blue bytes.
    EXPECT_EQ(root.Mesh->Color, (Engine::Rgb{0xA0, 0x52, 0x2D}));
    ASSERT_TRUE(root.Collider.has_value());
    // The file says nothing about a trigger here, so this checks the default.
    EXPECT_FALSE(root.Collider->IsTrigger);
    EXPECT_EQ(root.Collider->Center, glm::vec3(0, 1, 0));
    ASSERT_EQ(root.Components.size(), 2u);
    EXPECT_EQ(root.Components[0].Type, "Counter");
    // The json library reads a list of pairs that start with a string as an object, so this is
    // {"count": 3}.
    EXPECT_EQ(root.Components[0].Parameters, Json({{"count", 3}}));
    // The file leaves the parameters out; the template then holds an empty object and not a null.
    EXPECT_EQ(root.Components[1].Parameters, Json::object());
    ASSERT_EQ(root.Children.size(), 5u);
    // Dereferencing the optional relies on this child having a collider in the text above.
    EXPECT_EQ(root.Children[0].Collider->Shape, Engine::ColliderShape::Capsule);
    EXPECT_TRUE(root.Children[0].Collider->IsTrigger);
    EXPECT_FALSE(root.Children[1].Active);
    // The two sizes of a plane go to x and z, and its height is 0.
    EXPECT_EQ(root.Children[1].Mesh->Size, glm::vec3(1, 0, 0.5f));
    EXPECT_EQ(root.Children[1].Mesh->Color, Engine::Rgb{}) << "white unless told";
    EXPECT_TRUE(root.Children[1].Mesh->CastsShadow) << "a shadow unless told";
    EXPECT_FALSE(root.Children[2].Mesh->CastsShadow);
    EXPECT_EQ(root.Children[4].Children[0].Name, "Rope");
}

// Reads, writes, reads again and compares the two templates, then writes once more and compares
// the documents. The second comparison catches values that drift a little on each pass, such as
// angles that go through a quaternion and back.
TEST_F(ObjectTemplateJsonTest, WritingWhatWasReadGivesItBack) {
    // The last source has nothing but a name, so it checks that a node made up of defaults
    // survives as well.
    const std::string sources[] = {kEveryField, Testing::kCharacterTemplate,
                                   Testing::kCrystalTemplate, R"({"name": "Bare"})"};
    for (const std::string& source : sources) {
        const Engine::ObjectTemplate first = Parse(source);
        SCOPED_TRACE(first.Root.Name);
        const Json written = Engine::WriteObjectTemplate(first);
        const Engine::ObjectTemplate second = Parse(written.dump());
        ExpectSameNode(first.Root, second.Root, first.Root.Name);
        EXPECT_EQ(Engine::WriteObjectTemplate(second), written) << "the text is stable too";
    }
}

TEST_F(ObjectTemplateJsonTest, WritesTheFileFormatWithDefaultsLeftOut) {
    // Position, scale, active and trigger are given with their default values and must disappear;
    // the collider stands before the mesh to show that the output has an order of its own.
    const Json written = Engine::WriteObjectTemplate(Parse(R"({
      "name": "Crate", "position": [0, 0, 0], "rotation": [0, 30, 0], "scale": [1, 1, 1], "active": true,
      "collider": {"shape": "sphere", "radius": 0.25, "trigger": false},
      "mesh": {"shape": "box", "size": [0.1, 0.2, 0.3], "color": "#00ff7f"}})"));
    // An exact comparison, in which the order of the keys counts for this json type. It also holds
    // the numbers to their short form: the size is stored as float, and 0.1 widened from float to
    // double is about 0.1000000015, which would not equal the 0.1 parsed here. The colour comes
    // back in capitals.
    EXPECT_EQ(written, Json::parse(R"({
      "name": "Crate", "rotation": [0.0, 30.0, 0.0],
      "mesh": {"shape": "box", "size": [0.1, 0.2, 0.3], "color": "#00FF7F"},
      "collider": {"shape": "sphere", "radius": 0.25}})"));
}

TEST_F(ObjectTemplateJsonTest, BadTemplatesNameTheFileAndTheField) {
    struct Case {
        // Raw text, since the first case is not even valid JSON. Inside this struct the name hides
        // the alias for the json type.
        const char* Json;
        // A part of the expected message. Cases that leave out the file name still have it
        // checked, by the second expectation in the loop.
        const char* Message;
    };
    // Paths count from 0 and join nested fields with dots, so the 7 in the second place is
    // children[1]. Of two siblings with the same name the later one is blamed. Heights of capsules
    // and character controllers include the round ends: with a radius of 1 the least height is 2,
    // so 1.5 and 1 are refused. Errors in component parameters carry the full path down to the
    // parameter, not just its name.
    const Case cases[] = {
        {R"({"name": "A", )", "templates/heap.json: not valid JSON"},
        {R"([1, 2])", "templates/heap.json: (top level): expected an object"},
        {R"({})", "templates/heap.json: name: required"},
        {R"({"name": ""})", "name: expected a non-empty string"},
        {R"({"name": 3})", "name: expected a non-empty string"},
        {R"({"name": "A", "colour": "#FFFFFF"})", "templates/heap.json: colour: unknown field"},
        {R"({"name": "A", "position": [1, 2]})", "position: expected an array of 3 numbers"},
        {R"({"name": "A", "rotation": [0, "90", 0]})", "rotation: expected an array of 3 numbers"},
        {R"({"name": "A", "scale": {"x": 1}})", "scale: expected an array of 3 numbers"},
        {R"({"name": "A", "active": "yes"})", "active: expected true or false"},
        {R"({"name": "A", "mesh": "box"})", "mesh: expected an object"},
        {R"({"name": "A", "mesh": {"size": [1, 1, 1]}})", "mesh.shape: required"},
        {R"({"name": "A", "mesh": {"shape": "torus"}})",
         "mesh.shape: expected one of box, sphere, cylinder, cone, capsule, plane"},
        {R"({"name": "A", "mesh": {"shape": "box"}})", "mesh.size: required for a box mesh"},
        {R"({"name": "A", "mesh": {"shape": "box", "size": [1, 0, 1]}})",
         "mesh.size: expected an array of 3 positive numbers"},
        {R"({"name": "A", "mesh": {"shape": "plane", "size": [1, 1, 1]}})",
         "mesh.size: expected an array of 2 positive numbers"},
        {R"({"name": "A", "mesh": {"shape": "box", "size": [1, 1, 1], "radius": 1}})", "mesh.radius: unknown field"},
        {R"({"name": "A", "mesh": {"shape": "sphere", "radius": -1}})", "mesh.radius: expected a positive number"},
        {R"({"name": "A", "mesh": {"shape": "cone", "radius": 1}})", "mesh.height: required for a cone mesh"},
        {R"({"name": "A", "mesh": {"shape": "capsule", "radius": 1, "height": 1.5}})",
         "mesh.height: expected at least twice the radius"},
        {R"({"name": "A", "mesh": {"shape": "sphere", "radius": 1, "color": "red"}})",
         "mesh.color: expected a colour as \"#RRGGBB\""},
        {R"({"name": "A", "mesh": {"shape": "sphere", "radius": 1, "color": "#12345G"}})", "mesh.color: expected a colour"},
        {R"({"name": "A", "mesh": {"shape": "sphere", "radius": 1, "shadow": "no"}})", "mesh.shadow: expected true or false"},
        {R"({"name": "A", "collider": {"shape": "cone"}})", "collider.shape: expected one of box, sphere, capsule"},
        {R"({"name": "A", "collider": {"shape": "sphere", "radius": 0}})", "collider.radius: expected a positive number"},
        {R"({"name": "A", "collider": {"shape": "sphere", "radius": 1, "trigger": 1}})",
         "collider.trigger: expected true or false"},
        {R"({"name": "A", "collider": {"shape": "box", "size": [1, 1, 1], "center": [0, 1]}})",
         "collider.center: expected an array of 3 numbers"},
        {R"({"name": "A", "children": {}})", "children: expected an array of objects"},
        {R"({"name": "A", "children": [{"name": "B"}, 7]})", "templates/heap.json: children[1]: expected an object"},
        {R"({"name": "A", "children": [{"name": "B"}, {"name": "C", "collider": {"shape": "sphere", "radius": "big"}}]})",
         "templates/heap.json: children[1].collider.radius: expected a positive number"},
        {R"({"name": "A", "children": [{"name": "B"}, {"name": "B"}]})",
         "children[1].name: duplicate name \"B\" among its siblings"},
        {R"({"name": "A", "children": [{"name": "B", "children": [{"name": "C", "active": 0}]}]})",
         "children[0].children[0].active: expected true or false"},
        {R"({"name": "A", "components": {"type": "Probe"}})", "components: expected an array of objects"},
        {R"({"name": "A", "components": [{"parameters": {}}]})", "components[0].type: required"},
        {R"({"name": "A", "components": [{"type": "Probe"}, {"type": "HeapVeiw"}]})",
         "templates/heap.json: components[1].type: unknown component \"HeapVeiw\""},
        {R"({"name": "A", "components": [{"type": "Probe", "parameters": [1]}]})",
         "components[0].parameters: expected an object"},
        {R"({"name": "A", "components": [{"type": "Probe", "params": {}}]})", "components[0].params: unknown field"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Counter", "parameters": {"count": -2}}]}]})",
         "children[0].components[0].parameters.count: expected a whole number of at least 0"},
        {R"({"name": "A", "components": [{"type": "CharacterController", "parameters": {"radius": -1}}]})",
         "components[0].parameters.radius: expected a positive number"},
        {R"({"name": "A", "components": [{"type": "CharacterController", "parameters": {"radius": 1, "height": 1}}]})",
         "components[0].parameters.height: expected at least twice the radius"},
        {R"({"name": "A", "components": [{"type": "CharacterController", "parameters": {"speed": 1}}]})",
         "components[0].parameters.speed: unknown parameter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Json);
        // One bad case does not hide the others: a wrongly accepted text or a wrong message is
        // recorded and the loop goes on. An exception of another type would leave the loop and
        // fail the test, so the registry's refusals must arrive as this type too.
        try {
            Parse(c.Json, "templates/heap.json");
            ADD_FAILURE() << "accepted";
        } catch (const Engine::AssetDecodeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << error.what();
            // Searching backwards from position 0 can match only at the start, so this requires
            // the message to begin with the file name.
            EXPECT_EQ(std::string(error.what()).rfind("templates/heap.json: ", 0), 0u) << error.what();
        }
    }
}

TEST(ComponentRegistryTest, KnowsItsNamesOnceEach) {
    Engine::ComponentRegistry registry;
    // Shared by both names below: what must be unique is the name, not the factory. It has to
    // return the component it added to the object.
    auto factory = [](Engine::SceneObject& object, const Json& parameters) -> Engine::Component& {
        return object.AddComponent<Testing::ParameterProbe>(parameters);
    };
    registry.Register("ZoneView", factory);
    registry.Register("FarmView", factory);
    EXPECT_TRUE(registry.Knows("ZoneView"));
    // Names are matched with their case.
    EXPECT_FALSE(registry.Knows("zoneview"));
    // Sorted by name and not by registration, since ZoneView was registered first.
    EXPECT_EQ(registry.Names(), (std::vector<std::string>{"FarmView", "ZoneView"}));
    // Taking a name twice is refused even with the same factory, and so is an empty name.
    EXPECT_THROW(registry.Register("ZoneView", factory), std::invalid_argument);
    EXPECT_THROW(registry.Register("", factory), std::invalid_argument);
    // An unknown name gives a different exception than bad parameters do, so a caller can tell the
    // two apart.
    EXPECT_THROW(registry.Validate("ShipView", Json::object()), std::out_of_range);
}

}  // namespace
