/*
 * Registers a component type that takes no parameters, then checks both ways of using it by name.
 * Validate accepts an empty object and Create puts the component on the scene object. Anything
 * else is refused with an error that carries the field at fault.
 */
#include <gtest/gtest.h>

#include "engine/loop/MainLoop.h"
#include "engine/core/CaptureLog.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace {

class Marker final : public Engine::Component {};

TEST(ComponentRegistryTest, AComponentWithoutParametersRefusesAnyAndIsMadeWithNone) {
    Engine::CaptureLog log;
    Engine::MainLoop loop(log);
    Engine::Scene scene(loop.GetScheduler());
    Engine::ComponentRegistry registry;
    Engine::RegisterWithoutParameters<Marker>(registry, "Marker");

    Engine::SceneObject& object = scene.CreateObject("Thing");
    EXPECT_NO_THROW(registry.Validate("Marker", nlohmann::ordered_json::object()));
    registry.Create("Marker", object, nlohmann::ordered_json::object());
    EXPECT_NE(object.GetComponent<Marker>(), nullptr);

    struct Refused {
        const char* Parameters;
        const char* Field;
    };
    // An unexpected key is reported by its name, here speed. An array or a number has no key to
    // blame, so the field is empty.
    for (const Refused& refused : {Refused{R"({"speed": 2})", "speed"}, Refused{"[1]", ""}, Refused{"3", ""}}) {
        try {
            registry.Validate("Marker", nlohmann::ordered_json::parse(refused.Parameters));
            // Reached only when Validate returns normally; the failure is recorded and the
            // remaining inputs still run.
            ADD_FAILURE() << refused.Parameters << " was accepted";
        } catch (const Engine::ComponentParameterError& error) {
            EXPECT_EQ(error.Field(), refused.Field) << refused.Parameters;
        }
    }
}

}  // namespace
