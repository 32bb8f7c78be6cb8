/*
 * Drives level scenery and the interactive plane through the real loop, with working physics and
 * tweens. The first two tests load an environment through an in-memory asset loader and check that
 * the entity finishes its start and gives back what it took. The others build planes straight
 * through the instantiator, put colliders into the trigger by setting positions, and read the
 * scale of the plane's visual child. Contacts and tweens move on with the frames, so a test has to
 * run the loop between moving an object and reading a scale.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/MemoryAssetLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/random/Random.h"
#include "engine/scene/Scene.h"
#include "engine/templates/ObjectTemplateDecoder.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/tween/TweenRunner.h"
#include "content/IPlayer.h"
#include "framework/EngineServices.h"
#include "level/environment/EnvironmentEntity.h"
#include "level/environment/InteractivePlaneView.h"
#include "support/LoopFixture.h"
#include "support/ShippedContent.h"

namespace {

// A stand-in for the player's view: what makes a contact count as the player.
class FakePlayer final : public Engine::Component, public Tidewren::IPlayer {
public:
    void RequestResource(const Tidewren::ResourceRequestInfo&) override {}
    glm::vec3 GetPlayerPosition() const override { return Object().Position(); }
};

// Members are built in the order they are declared, and later ones refer to earlier ones: the
// tween runner to the random source, the instantiator to the scene, the registry and the physics
// world. Moving a member above one it refers to would hand out a reference to something not yet
// built.
class EnvironmentTest : public Testing::LoopFixture {
protected:
    EnvironmentTest() {
        // The loop reaches this tween runner only through the hook; without it a plane would start
        // its tween and its scale would stay where it is.
        Loop.Hooks().UpdateTweens = [this] { Tweens.Update(); };
        Physics.AttachTo(Loop);
        // The templates below name the InteractivePlane component and are parsed with this
        // registry, so the registration has to come before any test body.
        Tidewren::RegisterInteractivePlane(Registry, Tweens);
        Engine::RegisterObjectTemplateDecoder(Decoders, Registry);
    }

    Engine::PhysicsWorld Physics{Log};
    Engine::Random Rng{1};
    Engine::TweenRunner Tweens{Scheduler, Rng};
    Engine::ComponentRegistry Registry;
    Engine::AssetDecoders Decoders;
    Engine::Scene World{Scheduler};
    Engine::TemplateInstantiator Instantiator{World, Registry, &Physics};
    // Each test hands in its own asset loader.
    Tidewren::Tools::EngineServices Services{.Log = &Log,
                                             .Assets = nullptr,
                                             .Instantiator = &Instantiator,
                                             .Tweens = &Tweens,
                                             .Scheduler = &Scheduler,
                                             .Haptics = nullptr,
                                             .Random = &Rng,
                                             .UiRoot = nullptr};
};

TEST_F(EnvironmentTest, EnvironmentIsInstantiatedAndGoesWithTheEntity) {
    // Declared before the entity, so the loader is destroyed after it and is still there while the
    // entity releases what it loaded.
    Engine::MemoryAssetLoader assets(Scheduler, Log, Decoders);
    assets.AddFile("templates/environments/test.json",
                   R"({"name":"Scenery","position":[1,0,2],"children":[{"name":"Rock","mesh":{"shape":"sphere","radius":0.5,"color":"#999999"}}]})");
    Tidewren::LevelConfigData level;
    level.EnvironmentPrefabRef.Path = "templates/environments/test.json";
    // A copy, so that the loader, which is local to the test, is not left behind in the fixture's
    // own services.
    Tidewren::Tools::EngineServices services = Services;
    services.Assets = &assets;
    Tidewren::EnvironmentEntity environment({.LevelConfigData = &level, .Services = &services});
    auto init = environment.InitializeAsync();
    // The file is already in memory, so a single frame has to be enough for the start to finish.
    // The check on IsDone stops the test before it reads an object that is not there yet.
    Loop.RunFrames(1);
    ASSERT_TRUE(init.IsDone());
    Engine::SceneObject* scenery = environment.Environment().Get();
    ASSERT_NE(scenery, nullptr);
    EXPECT_EQ(scenery->Name(), "Scenery");
    EXPECT_EQ(scenery->Position(), glm::vec3(1, 0, 2)) << "the template's own placement";
    EXPECT_EQ(scenery->Parent(), nullptr);
    environment.Dispose();
    EXPECT_FALSE(environment.Environment().IsAlive());
    // Destroying the object is only half of the clean-up: the handle on the loaded template must
    // be released as well, or this count stays above 0.
    EXPECT_EQ(assets.LiveHandles(), 0u);
}

TEST_F(EnvironmentTest, LevelWithoutLoadableSceneryPlaysOn) {
    Engine::MemoryAssetLoader assets(Scheduler, Log, Decoders);
    assets.Fail("templates/environments/missing.json", "not there");
    Tidewren::LevelConfigData level;
    level.EnvironmentPrefabRef.Path = "templates/environments/missing.json";
    Tidewren::Tools::EngineServices services = Services;
    services.Assets = &assets;
    Tidewren::EnvironmentEntity environment({.LevelConfigData = &level, .Services = &services});
    auto init = environment.InitializeAsync();
    Loop.RunFrames(1);
    EXPECT_TRUE(init.IsDone());
    // The load failure is absorbed inside the start: it ends as done and not as failed, so whoever
    // awaits it carries on without scenery.
    EXPECT_FALSE(init.HasFailed());
    EXPECT_FALSE(environment.Environment().IsAlive());
    // Disposing must also work when nothing was instantiated.
    environment.Dispose();
}

TEST_F(EnvironmentTest, PlaneSwellsUnderThePlayerOnlyAndShrinksFromWhereItIs) {
    const auto plane = Engine::ParseObjectTemplate(
        R"({"name":"Rug","collider":{"shape":"box","size":[2,1,2],"trigger":true},
            "components":[{"type":"InteractivePlane","parameters":{"planeView":"Visual","increaseKoef":1.5,"increasingTime":0.5,"ease":"Linear"}}],
            "children":[{"name":"Visual","mesh":{"shape":"plane","size":[2,2],"color":"#FF8800"}}]})",
        "templates/rug.json", Registry);
    Engine::SceneObject& rug = Instantiator.Instantiate(plane);
    Engine::SceneObject& visual = *rug.FindChild("Visual");

    // The animal carries the same collider as the player below and lacks the IPlayer component, so
    // that component is what the plane has to go by.
    auto& animal = World.CreateObject("Animal");
    animal.AddComponent<Engine::Collider>(Physics, Engine::ColliderDesc{});
    // As long as the whole swell of 0.5 s, so a swell started by mistake would show clearly by
    // now.
    Loop.Advance(0.5);
    EXPECT_EQ(visual.LocalScale(), glm::vec3(1.0f)) << "an animal does not move the plane";

    auto& player = World.CreateObject("Player");
    // Placed far outside the 2 by 1 by 2 trigger before the collider is added, so the plane first
    // meets this player on the later move to the origin.
    player.SetPosition({10, 0, 10});
    player.AddComponent<Engine::Collider>(Physics, Engine::ColliderDesc{});
    player.AddComponent<FakePlayer>();
    Loop.RunFrames(2);
    player.SetPosition({0, 0, 0});
    Loop.Advance(0.25);  // half way up
    const float halfWay = visual.LocalScale().x;
    // A linear swell from 1 to 1.5 over 0.5 s stands near 1.25 after 0.25 s. The wide limits leave
    // room for the frames it takes to notice the contact, yet still rule out a plane at rest and
    // one fully swollen.
    EXPECT_GT(halfWay, 1.05f);
    EXPECT_LT(halfWay, 1.45f);
    player.SetPosition({10, 0, 10});
    Loop.RunFrames(2);
    // The swell grows by 1 a second, so 0.05 allows about 50 ms of further growth before the exit
    // is noticed. A shrink that first jumped to the full 1.5 would fail here.
    EXPECT_LE(visual.LocalScale().x, halfWay + 0.05f) << "the shrink starts at once, from the current scale";
    // Twice the tween time, so the shrink has ended and the scale must be back at 1.
    Loop.Advance(1.0);
    EXPECT_NEAR(visual.LocalScale().x, 1.0f, 1e-4f);
}

// A crystal picked up on the plane, or any other collider leaving it while
// the player stays, leaves the plane swollen; the player leaving, or
// destroyed on it, lets it shrink back.
TEST_F(EnvironmentTest, APlaneShrinksOnlyWhenThePlayerIsOffIt) {
    // The tween takes 0.2 s here, so each advance of 0.5 s below sees it through and the checks
    // compare end values, not values on the way.
    const auto plane = Engine::ParseObjectTemplate(
        R"({"name":"Rug","collider":{"shape":"box","size":[2,1,2],"trigger":true},
            "components":[{"type":"InteractivePlane","parameters":{"planeView":"Visual","increaseKoef":1.5,"increasingTime":0.2,"ease":"Linear"}}],
            "children":[{"name":"Visual","mesh":{"shape":"plane","size":[2,2],"color":"#FF8800"}}]})",
        "templates/rug.json", Registry);
    struct Case {
        const char* What;
        bool Destroyed;  // the other collider goes by being destroyed, not by walking off
    };
    // Both cases use the same scene and put their rug in the same place, so each pass has to
    // remove all it made before the next begins.
    for (const Case c : {Case{"a crystal picked up on the plane", true}, Case{"an animal walking off", false}}) {
        SCOPED_TRACE(c.What);
        Engine::SceneObject& rug = Instantiator.Instantiate(plane);
        Engine::SceneObject& visual = *rug.FindChild("Visual");
        auto& player = World.CreateObject("Player");
        player.AddComponent<Engine::Collider>(Physics, Engine::ColliderDesc{});
        player.AddComponent<FakePlayer>();
        // Left where it was created, like the player, so both colliders are on the rug when it
        // swells.
        auto& other = World.CreateObject("Other");
        other.AddComponent<Engine::Collider>(Physics, Engine::ColliderDesc{});
        Loop.Advance(0.5);
        ASSERT_NEAR(visual.LocalScale().x, 1.5f, 1e-4f) << "swollen under the player";

        if (c.Destroyed) {
            World.Destroy(other);
        } else {
            other.SetPosition({10, 0, 10});
        }
        // Long enough for a shrink set off by the wrong collider to finish, which would bring the
        // scale back to 1 and fail the next check.
        Loop.Advance(0.5);
        EXPECT_NEAR(visual.LocalScale().x, 1.5f, 1e-4f) << "the player still stands on it";

        // The player goes without walking out of the trigger, so the plane must learn of its
        // leaving from the destruction itself.
        World.Destroy(player);
        Loop.Advance(0.5);
        EXPECT_NEAR(visual.LocalScale().x, 1.0f, 1e-4f) << "a player destroyed on the plane lets it shrink";
        // In the destroyed case this object is already gone and the reference must not be used
        // again.
        if (!c.Destroyed) World.Destroy(other);
        World.Destroy(rug);
        Loop.RunFrames(1);
    }
}

// Every shipped environment's plane swells its PlaneView while the player
// stands in its trigger, and comes back when the player has left. Only the
// environment's "Planes" part is made: the rest needs components of other
// areas.
TEST_F(EnvironmentTest, TheShippedPlanesSwellUnderThePlayer) {
    auto& player = World.CreateObject("Player");
    // Parked far from the planes. One player serves all five levels and is moved in and out, so it
    // has to be back here before the next scenery is made.
    player.SetPosition({500, 0, 500});
    player.AddComponent<Engine::Collider>(Physics, Engine::ColliderDesc{});
    player.AddComponent<FakePlayer>();
    for (int level = 1; level <= 5; ++level) {
        const std::string file = "templates/environments/level" + std::to_string(level) + ".json";
        SCOPED_TRACE(file);
        const auto environment = nlohmann::ordered_json::parse(Testing::ShippedFile(file));
        // The search reads the name of each child up to the match through a const reference, which
        // needs that key to be present. A file without the part gives the end iterator, and the
        // assertion stops the test before it is dereferenced.
        const auto planes = std::find_if(environment["children"].begin(), environment["children"].end(),
                                         [](const auto& child) { return child["name"] == "Planes"; });
        ASSERT_NE(planes, environment["children"].end());
        Engine::SceneObject& scenery = Instantiator.Instantiate(Engine::ReadObjectTemplate(*planes, file, Registry));
        Engine::SceneObject* plane = scenery.Find("InteractivePlane");
        ASSERT_NE(plane, nullptr);
        Engine::SceneObject* view = plane->Find("PlaneView");
        ASSERT_NE(view, nullptr);
        // A shipped view need not rest at scale 1, so both checks below are made against the scale
        // it starts with.
        const glm::vec3 resting = view->LocalScale();
        Loop.RunFrames(2);
        player.SetPosition(plane->Position());
        Loop.Advance(1.0);
        // How far and how fast the plane swells is set in the shipped file, so the test asks only
        // for more than a tenth of growth within the second and leaves the exact factor open to
        // change.
        EXPECT_GT(view->LocalScale().x, resting.x * 1.1f) << "swollen under the player";
        player.SetPosition({500, 0, 500});
        Loop.Advance(1.0);
        EXPECT_NEAR(view->LocalScale().x, resting.x, 1e-4f) << "back once the player has left";
        World.Destroy(scenery);
        Loop.RunFrames(1);
    }
}

}  // namespace
