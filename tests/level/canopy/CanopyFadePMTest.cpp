/*
 * Plants trees in a small scene and checks which crowns turn faint while they stand between the
 * camera and the player, how fast they do so, and when they are found. The load signal makes the
 * fader collect the crowns, so trees have to be planted before LoadLevel. After that each frame
 * moves a crown's opacity one step towards faint or solid, depending on where the player and the
 * camera stand. The tests read the result from the opacity of the single leaf meshes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/camera/CameraComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/Opacity.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "framework/ReactiveTrigger.h"
#include "level/LevelPartFixture.h"
#include "level/canopy/CanopyFadePM.h"
#include "support/AllocationCounter.h"

namespace {

using Tidewren::CanopyFadePM;

// A tree as the shipped ones are made: a trunk, and a crown of two spheres
// that fades as one.
constexpr const char* TreeTemplate = R"({
  "name": "Tree",
  "children": [
    { "name": "Trunk", "position": [0, 0.7, 0], "mesh": { "shape": "cylinder", "radius": 0.17, "height": 1.4 } },
    { "name": "Crown", "components": [ { "type": "CanopyView" } ], "children": [
      { "name": "Leaves", "position": [0, 2.1, 0], "mesh": { "shape": "sphere", "radius": 0.95 } },
      { "name": "Side", "position": [0.55, 1.9, -0.1], "mesh": { "shape": "sphere", "radius": 0.6 } } ] } ]
})";

// The level's camera looks at the player from behind and above, as the
// follow camera places it; the test moves both.
constexpr glm::vec3 CameraOffset{0.0f, 11.0f, -10.5f};

class CanopyFadePMTest : public Testing::LevelPartFixture {
protected:
    CanopyFadePMTest() {
        Camera.AddComponent<Engine::Camera>();
        // Set before the fader is made, since a level that loads without a player gets no fading.
        PlayerTransform.SetValue(Player.Handle());
    }
    ~CanopyFadePMTest() override {
        // Fader stays null until LoadLevel has run.
        if (Fader) Fader->Dispose();
    }

    Engine::SceneObject& PlantTree(glm::vec3 at, Engine::SceneObject* parent = nullptr) {
        const auto tree = Engine::ParseObjectTemplate(TreeTemplate, "templates/tree.json", Registry);
        Engine::SceneObject& planted = Instantiator.Instantiate(tree, parent);
        planted.SetPosition(at);
        return planted;
    }
    // The camera moves along with the player, so the line of sight keeps its direction and only
    // the place of the trees relative to the player matters.
    void MovePlayer(glm::vec3 at) {
        Player.SetPosition(at);
        Camera.SetPosition(at + CameraOffset);
    }
    // The level is built: the fader finds its crowns.
    void LoadLevel() {
        Fader = std::make_unique<CanopyFadePM>(CanopyFadePM::Ctx{
            .OnLevelLoaded = &OnLevelLoaded, .PlayerTransform = &PlayerTransform, .Services = &Services});
        OnLevelLoaded.Invoke();
    }
    static float Alpha(const Engine::SceneObject& tree, const std::string& part) {
        // A mesh without an opacity component is drawn solid and counts as 1. The named part has
        // to exist in the template, as the result of Find is used unchecked.
        const Engine::Opacity* opacity = tree.Find(part)->GetComponent<Engine::Opacity>();
        return opacity != nullptr ? opacity->Alpha() : 1.0f;
    }
    // The change in alpha per frame at 60 frames a second; FadeFrames of these steps cover the
    // whole way from solid to faint.
    static constexpr float Step = (1.0f - CanopyFadePM::FadedAlpha) / CanopyFadePM::FadeSeconds / 60.0f;
    static constexpr int FadeFrames = 15;  // FadeSeconds at 60 fps

    // The scene in the base fixture owns both objects; these are references, and the scene
    // outlives them.
    Engine::SceneObject& Camera = World.CreateObject("Camera");
    Engine::SceneObject& Player = World.CreateObject("Player");
    Engine::ReactiveProperty<Engine::ObjectHandle> PlayerTransform;
    Tidewren::Tools::ReactiveTrigger OnLevelLoaded;
    std::unique_ptr<CanopyFadePM> Fader;
};

TEST_F(CanopyFadePMTest, ACrownFadesOnlyWhileItStandsBetweenTheCameraAndThePlayer) {
    // With the camera at (0, 11, -10.5), a line to the player's feet is about 1.7 up at z = -1.6,
    // inside the leaves, which reach from 1.15 to 3.05. At z = -6 it is about 6.3 up and passes
    // well over the crown.
    const struct {
        const char* What;
        glm::vec3 Tree;  // the player stands at the origin
        bool Fades;
    } cases[] = {
        {"in front, between the camera and the player", {0.0f, 0.0f, -1.6f}, true},
        {"in front, off to one side by half a crown", {0.6f, 0.0f, -1.6f}, true},
        {"over the player's head", {0.2f, 0.0f, 0.3f}, true},
        {"in front but nearer the camera, below its line", {0.0f, 0.0f, -6.0f}, false},
        {"behind the player", {0.0f, 0.0f, 3.0f}, false},
        {"just behind the player, who stands in front of its crown", {-0.8f, 0.0f, 0.8f}, false},
        {"beside the player", {3.0f, 0.0f, 0.0f}, false},
        {"beside and in front", {-3.0f, 0.0f, -1.6f}, false},
    };
    MovePlayer({0.0f, 0.0f, 0.0f});
    std::vector<Engine::SceneObject*> trees;
    // The trees share one level, so each crown has to be judged by itself, with no effect from its
    // neighbours.
    for (const auto& c : cases) trees.push_back(&PlantTree(c.Tree));
    LoadLevel();
    // One for each tree, although a crown is made of two spheres.
    ASSERT_EQ(Fader->CanopyCount(), std::size(cases));
    // Five frames more than a fade needs, so that every crown has reached its final value.
    Loop.RunFrames(FadeFrames + 5);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].What);
        const float expected = cases[i].Fades ? CanopyFadePM::FadedAlpha : 1.0f;
        EXPECT_FLOAT_EQ(Alpha(*trees[i], "Crown/Leaves"), expected);
        EXPECT_FLOAT_EQ(Alpha(*trees[i], "Crown/Side"), expected) << "the whole crown as one";
        EXPECT_FLOAT_EQ(Alpha(*trees[i], "Trunk"), 1.0f) << "the trunk stays solid";
    }
}

TEST_F(CanopyFadePMTest, TheFadeTakesAShortMomentEachWayAndFollowsThePlayer) {
    MovePlayer({0.0f, 0.0f, 0.0f});
    const Engine::SceneObject& tree = PlantTree({0.0f, 0.0f, -1.6f});
    LoadLevel();
    Loop.RunFrames(1);
    EXPECT_NEAR(Alpha(tree, "Crown/Leaves"), 1.0f - Step, 1e-4f) << "one frame of a fade";
    // Brings the total to 14 frames, one short of a full fade; the next single frame completes it.
    Loop.RunFrames(FadeFrames - 2);
    EXPECT_GT(Alpha(tree, "Crown/Leaves"), CanopyFadePM::FadedAlpha) << "not quite there";
    Loop.RunFrames(1);
    EXPECT_NEAR(Alpha(tree, "Crown/Leaves"), CanopyFadePM::FadedAlpha, 1e-5f);
    // Half a second more must not take the alpha below its faint value.
    Loop.RunFrames(30);
    EXPECT_FLOAT_EQ(Alpha(tree, "Crown/Leaves"), CanopyFadePM::FadedAlpha) << "held while it hides the player";

    // The player walks out from behind it: the crown comes back as gently.
    MovePlayer({4.0f, 0.0f, 0.0f});
    // Seven of the fifteen frames, so the crown is a little under half of the way back.
    Loop.RunFrames(FadeFrames / 2);
    const float halfway = Alpha(tree, "Crown/Leaves");
    EXPECT_GT(halfway, CanopyFadePM::FadedAlpha);
    EXPECT_LT(halfway, 1.0f);
    // Makes 22 frames in all, more than the way back needs, so the alpha also has to stop at 1.
    Loop.RunFrames(FadeFrames);
    EXPECT_FLOAT_EQ(Alpha(tree, "Crown/Leaves"), 1.0f);

    // Back behind it, then gone: with no player to hide, every crown is solid.
    MovePlayer({0.0f, 0.0f, 0.0f});
    Loop.RunFrames(FadeFrames);
    EXPECT_FLOAT_EQ(Alpha(tree, "Crown/Leaves"), CanopyFadePM::FadedAlpha);
    // Empties the handle alone; the player object and the camera stay where they hid behind the
    // crown. The fade back therefore comes from the missing player and not from a move.
    PlayerTransform.SetValue(Engine::ObjectHandle());
    Loop.RunFrames(FadeFrames);
    EXPECT_FLOAT_EQ(Alpha(tree, "Crown/Leaves"), 1.0f);
}

// Crowns are found once, when the level is built: those of closed zones
// (inactive) too, not a tree planted later.
TEST_F(CanopyFadePMTest, TheCrownsOfTheBuiltLevelAreFoundOnceClosedZonesIncluded) {
    Engine::SceneObject& closedZone = World.CreateObject("ClosedZone");
    closedZone.SetActive(false);
    PlantTree({10.0f, 0.0f, 10.0f});
    // Stands where it hides the player, but under an inactive parent, so a search of active
    // objects alone would miss it.
    const Engine::SceneObject& hidden = PlantTree({0.0f, 0.0f, -1.6f}, &closedZone);
    MovePlayer({0.0f, 0.0f, 0.0f});
    LoadLevel();
    EXPECT_EQ(Fader->CanopyCount(), 2u);
    // Planted in the line of sight too: if it were tracked, it would fade like the other one.
    const Engine::SceneObject& late = PlantTree({0.0f, 0.0f, -1.4f});
    // Raising the signal a second time must not start another search, or the late tree would be
    // counted.
    OnLevelLoaded.Invoke();
    EXPECT_EQ(Fader->CanopyCount(), 2u) << "the level is loaded once";
    Loop.RunFrames(FadeFrames);
    // Being inactive does not keep a crown from fading: it is treated like one in an open zone.
    EXPECT_FLOAT_EQ(Alpha(hidden, "Crown/Leaves"), CanopyFadePM::FadedAlpha);
    EXPECT_FLOAT_EQ(Alpha(late, "Crown/Leaves"), 1.0f);
}

TEST_F(CanopyFadePMTest, WithoutAPlayerWhenTheLevelLoadsNothingFades) {
    PlayerTransform.SetValue(Engine::ObjectHandle());
    const Engine::SceneObject& tree = PlantTree({0.0f, 0.0f, -1.6f});
    LoadLevel();
    // A player who appears after the load comes too late: no crowns were collected, so there is
    // nothing to fade even in the line of sight.
    PlayerTransform.SetValue(Player.Handle());
    Loop.RunFrames(FadeFrames);
    EXPECT_EQ(Fader->CanopyCount(), 0u);
    EXPECT_FLOAT_EQ(Alpha(tree, "Crown/Leaves"), 1.0f);
}

TEST_F(CanopyFadePMTest, WalkingInAndOutOfSightAllocatesNothing) {
    // A grove of 5 x 4 trees 3 m apart; the walk passes under the one at (6, 6).
    const Engine::SceneObject* underWay = nullptr;
    for (int i = 0; i < 20; ++i) {
        // The remainder gives the column and the quotient the row: i = 12 gives column 2 and row
        // 2, which is the tree at (6, 6). Multiples of 3 are exact in a float, so the comparison
        // below can use ==.
        const glm::vec3 at{static_cast<float>(i % 5) * 3.0f, 0.0f, static_cast<float>(i / 5) * 3.0f};
        const Engine::SceneObject& tree = PlantTree(at);
        if (at == glm::vec3(6.0f, 0.0f, 6.0f)) underWay = &tree;
    }
    MovePlayer({0.0f, 0.0f, 0.0f});
    LoadLevel();
    // Lets the first frames do their allocating before the counter is made.
    Loop.RunFrames(2);
    const Engine::Opacity* passed = underWay->Find("Crown/Leaves")->GetComponent<Engine::Opacity>();
    // The opacity has to be there before the walk, while this tree is still far from the line of
    // sight; adding it at the first fade would allocate during the count.
    ASSERT_NE(passed, nullptr);
    float faintest = 1.0f;
    Testing::AllocationCounter counter;
    for (int frame = 0; frame < 240; ++frame) {
        // 0.05 m a frame on each axis brings the player under the tree at (6, 6) on frame 120 and
        // to (11.95, 11.95) at the end, far enough for the crown to be solid again.
        MovePlayer({0.05f * static_cast<float>(frame), 0.0f, 0.05f * static_cast<float>(frame)});
        Loop.RunFrames(1);
        faintest = std::min(faintest, passed->Alpha());
    }
    EXPECT_EQ(counter.Count(), 0u);
    // Without a full fade on the way, a count of 0 would say nothing about the cost of fading.
    EXPECT_FLOAT_EQ(faintest, CanopyFadePM::FadedAlpha) << "crowns faded and came back on the way";
    EXPECT_FLOAT_EQ(passed->Alpha(), 1.0f);
}

}  // namespace
