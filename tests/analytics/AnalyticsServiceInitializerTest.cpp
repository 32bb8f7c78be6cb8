/*
 * Checks a scene component that starts a second analytics service, both when added directly and
 * when created by name from a registry. The component reaches the service through a services
 * struct, and a counter on the service shows how often it was started. A missing service, or no
 * services struct at all, must leave it idle.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsServiceInitializer.h"
#include "engine/analytics/LoggingSecondAnalytics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "support/LoopFixture.h"

namespace {

using Tidewren::AnalyticsServiceInitializer;

class AnalyticsServiceInitializerTest : public Testing::LoopFixture {
protected:
    Engine::Scene World{Scheduler};
    Engine::LoggingSecondAnalytics SecondAnalytics{Log};
    Tidewren::Tools::EngineServices Services{
        .Log = &Log, .Scheduler = &Scheduler, .SecondAnalytics = &SecondAnalytics};
};

TEST_F(AnalyticsServiceInitializerTest, StartsTheSecondServiceOnceWhenTheSceneStarts) {
    auto& initializer = World.CreateObject("EntryPoint")
                            .AddComponent<AnalyticsServiceInitializer>(
                                AnalyticsServiceInitializer::Ctx{.Services = &Services});
    // No frame has run yet: adding the component is enough to start the service.
    EXPECT_TRUE(initializer.HasInitialized());
    EXPECT_EQ(SecondAnalytics.InitializeCount(), 1);
    Loop.RunFrames(3);
    initializer.Object().SetActive(false);
    initializer.Object().SetActive(true);
    EXPECT_EQ(SecondAnalytics.InitializeCount(), 1) << "once, however often its object comes back";
    EXPECT_EQ(Log.Count(Engine::LogLevel::Debug, "Second analytics service initialized"), 1);
}

TEST_F(AnalyticsServiceInitializerTest, TemplatesNameItWithoutParameters) {
    Engine::ComponentRegistry registry;
    Tidewren::RegisterAnalyticsServiceInitializer(registry, &Services);
    Engine::SceneObject& object = World.CreateObject("Scene");
    registry.Create("AnalyticsServiceInitializer", object, nlohmann::ordered_json::object());
    EXPECT_EQ(SecondAnalytics.InitializeCount(), 1);
    // The component takes no parameters, so validation has to reject a key it does not know rather
    // than ignore it.
    EXPECT_THROW(registry.Validate("AnalyticsServiceInitializer", nlohmann::ordered_json{{"key", "abc"}}),
                 Engine::ComponentParameterError);
}

TEST_F(AnalyticsServiceInitializerTest, WithoutTheServiceItStartsNothing) {
    // SecondAnalytics is left out and takes its default, which the component has to treat as
    // having no service.
    Tidewren::Tools::EngineServices without{.Log = &Log, .Scheduler = &Scheduler};
    auto& initializer = World.CreateObject("EntryPoint")
                            .AddComponent<AnalyticsServiceInitializer>(
                                AnalyticsServiceInitializer::Ctx{.Services = &without});
    Engine::ComponentRegistry checkersRegistry;
    // Registering with a null services pointer is allowed, and so is creating the component
    // afterwards; it just starts nothing.
    Tidewren::RegisterAnalyticsServiceInitializer(checkersRegistry, nullptr);
    checkersRegistry.Create("AnalyticsServiceInitializer", World.CreateObject("Scene"),
                            nlohmann::ordered_json::object());
    EXPECT_FALSE(initializer.HasInitialized());
    EXPECT_EQ(SecondAnalytics.InitializeCount(), 0);
}

}  // namespace
