/*
 * Reads the trader's template as plain JSON, without building a scene, and works out where the
 * parts of its sign fall on the player's screen. Positions are summed from the sign down to its
 * parts, projected through a camera at the player's eye and compared by their horizontal pixel.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Camera.h"
#include "engine/scene/Rotation.h"
#include "support/ShippedContent.h"

namespace {

using Json = nlohmann::ordered_json;

// A field the template leaves out takes the given default; one that is present must hold three
// numbers.
glm::vec3 Vector(const Json& node, const char* field, glm::vec3 otherwise) {
    if (!node.contains(field))
        return otherwise;
    const Json& v = node[field];
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Returns a reference into the parsed document, so the document must outlive it. A missing part
// throws and fails the test by name.
const Json& Child(const Json& node, const std::string& name) {
    for (const Json& child : node["children"]) {
        if (child["name"] == name)
            return child;
    }
    throw std::out_of_range("no child " + name);
}

// The shipped trader's sign, seen by the player standing in the trader's
// trigger (where crystals are sold) and looking up at it: it reads as the
// trade it makes, crystal ▸ coin, from left to right of the picture.
TEST(TraderSignTest, TheSignReadsCrystalToCoinFromWhereThePlayerSells) {
    const Json trader = Json::parse(Testing::ShippedFile("templates/trader.json"));
    const Json& sign = Child(trader, "CrystalSign");
    const glm::vec3 at = Vector(sign, "position", glm::vec3(0.0f));
    // Adds offsets and nothing more, so it holds while the sign itself has no rotation or scale.
    auto place = [&](const char* part) {
        return at + Vector(Child(sign, part), "position", glm::vec3(0.0f));
    };

    const glm::vec3 eye = Vector(trader["collider"], "center", glm::vec3(0.0f)) + glm::vec3(0.0f, 1.5f, 0.0f);
    const Engine::CameraView view =
        Engine::MakeCameraView(eye, Engine::LookRotation(at - eye), Engine::CameraLens{}, 9.0f / 16.0f);
    // 540 by 960 has the same 9:16 shape as the camera view.
    const glm::vec2 screen(540.0f, 960.0f);
    auto across = [&](const glm::vec3& world) {
        const glm::vec3 projected = view.WorldToScreen(world, screen);
        EXPECT_GT(projected.z, 0.0f) << "in front of the player";
        return projected.x;
    };

    const Json& arrow = Child(sign, "Arrow");
    const glm::quat turn = Engine::EulerDegreesToRotation(Vector(arrow, "rotation", glm::vec3(0.0f)));
    const float height = arrow["mesh"]["height"].get<float>();
    // The arrow's length runs along its own y axis, centred on its position, so tip and base lie
    // half a height either way once turned.
    const glm::vec3 tip = place("Arrow") + turn * glm::vec3(0.0f, height / 2.0f, 0.0f);
    const glm::vec3 base = place("Arrow") - turn * glm::vec3(0.0f, height / 2.0f, 0.0f);

    const float crystal = across(place("GemCrown"));
    const float coin = across(place("Coin"));
    EXPECT_LT(crystal, across(place("Arrow"))) << "the crystal on the left";
    EXPECT_LT(across(place("Arrow")), coin) << "the coin on the right";
    EXPECT_GT(across(tip), across(base)) << "the arrow points from the crystal to the coin";
}

}  // namespace
