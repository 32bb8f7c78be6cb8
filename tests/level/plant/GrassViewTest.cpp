/*
 * Checks which walkers make a tuft of grass react, and how often. Small templates are served from
 * strings, the grass is instantiated once, and WalkThrough moves a walker in and out of its
 * trigger while the loop runs. The reaction is read back from the animator's history, where
 * Touches counts the "Touch" entries. That history accumulates over a test, so expected counts are
 * totals and not differences.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "level/LevelPartFixture.h"
#include "level/zone/ZoneFixture.h"

namespace {

// A tuft of grass from a template, and two walkers passing through it: the
// player (a body, with its character controller), and an animal of the trail
// (a trigger without a player view).
class GrassViewTest : public Testing::LevelPartFixture {
protected:
    GrassViewTest() {
        Assets->AddFile("test/grass.json", R"({"name":"Grass",
            "collider":{"shape":"sphere","radius":0.8,"trigger":true},
            "components":[{"type":"GrassView"},
              {"type":"Animator","parameters":{"triggers":{"Touch":{"motion":"squash","duration":0.3}}}}],
            "children":[{"name":"Visual","mesh":{"shape":"cone","radius":0.2,"height":0.5}}]})");
        Assets->AddFile("test/walker.json", R"({"name":"Walker",
            "collider":{"shape":"sphere","radius":0.4,"trigger":true}})");
        GrassTemplate = Assets->Load<Engine::ObjectTemplate>("test/grass.json");
        WalkerTemplate = Assets->Load<Engine::ObjectTemplate>("test/walker.json");
        // The loads need frames to finish; Get is asked for the template after them.
        Loop.RunFrames(2);
        Grass = &Instantiator.Instantiate(*GrassTemplate.Get<Engine::ObjectTemplate>());
    }
    // Out of the grass's reach.
    Engine::SceneObject& MakeWalker() {
        Engine::SceneObject& walker = Instantiator.Instantiate(*WalkerTemplate.Get<Engine::ObjectTemplate>());
        // The move comes before any further frame runs, so the walker starts its life in the loop
        // outside the grass and causes no entry of its own.
        walker.SetPosition({0.0f, 0.0f, 5.0f});
        return walker;
    }
    int Touches() const {
        int touches = 0;
        for (const auto& event : Grass->GetComponent<Engine::Animator>()->History()) {
            touches += event.Parameter == "Touch" ? 1 : 0;
        }
        return touches;
    }
    // In, a while inside, out, a while outside.
    void WalkThrough(Engine::SceneObject& walker) {
        // The trigger radii 0.8 and 0.4 add up to 1.2, so a walker 0.2 from the grass's centre
        // overlaps it and one at 5 does not. Staying for 0.5 s, longer than the 0.3 s squash,
        // gives a repeated touch time to show up.
        walker.SetPosition({0.0f, 0.0f, 0.2f});
        Loop.Advance(0.5);
        walker.SetPosition({0.0f, 0.0f, 5.0f});
        Loop.Advance(0.5);
    }

    Engine::AssetHandle GrassTemplate, WalkerTemplate;
    Engine::SceneObject* Grass = nullptr;
};

TEST_F(GrassViewTest, ThePlayerMakesItSwayOncePerEntryAndTheAnimalsNever) {
    Engine::SceneObject& player = MakeWalker();
    player.AddComponent<Engine::CharacterController>(Physics, 0.3f, 1.8f);
    player.AddComponent<Testing::FakePlayer>();
    Engine::SceneObject& animal = MakeWalker();
    Loop.Advance(0.1);

    // The animal goes first, while the total is still 0; after the player's walk a wrong touch
    // would be harder to tell apart.
    WalkThrough(animal);
    EXPECT_EQ(Touches(), 0) << "an animal of the trail";
    WalkThrough(player);
    EXPECT_EQ(Touches(), 1) << "once for the whole stay";
    WalkThrough(player);
    EXPECT_EQ(Touches(), 2);
}

}  // namespace
