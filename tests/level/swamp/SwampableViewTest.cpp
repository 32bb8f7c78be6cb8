#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/SceneObject.h"
#include "level/swamp/SwampFixture.h"

namespace {

using Tidewren::ResourceType;

constexpr double OneFrame = 1.0 / 60.0;
// Each timer and each flight ends on a frame, so a piece may come up to a
// frame late for each, and the burst itself is seen at the end of its frame.
constexpr double Slack = 3.0 * OneFrame;

class SwampableViewTest : public Testing::SwampFixture {
protected:
    // Swamps `target` until it bursts; returns the time of the burst.
    template <class Entity>
    double SwampUntilBurst(Entity& entity) {
        StartSwamping(*entity.View());
        for (int frame = 0; frame < 600 && entity.CanBeSwamped(); ++frame) Loop.RunFrames(1);
        EXPECT_FALSE(entity.CanBeSwamped()) << "it never burst";
        StopSwamping();
        return Loop.Time().TimeSeconds();
    }
    void ExpectCredits(double burst, const std::vector<std::pair<ResourceType, double>>& expected) {
        ASSERT_EQ(Received.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("credit " + std::to_string(i));
            EXPECT_EQ(Received[i].Type, expected[i].first);
            EXPECT_GE(Received[i].At - burst, expected[i].second - 1e-9);
            EXPECT_LE(Received[i].At - burst, expected[i].second + Slack);
        }
    }
};

// Default settings: pieces leave 0.1 s apart and fly 0.2 s; the animal of a
// heap waits FinalSwampDelay + SwampInterval × n, n counting every piece.
TEST_F(SwampableViewTest, AHeapGivesItsBlocksOneByOneAndThenItsAnimal) {
    Content.Heaps.HeapCompositionPrefab.Path = "test/six.json";
    ServeComposition("test/six.json", 6);
    auto& heap = MakeHeap({.InstanceID = 1, .RespawnTime = 10.0f, .AnimalType = ResourceType::Cow});
    const double burst = SwampUntilBurst(heap);
    Loop.Advance(1.3);
    EXPECT_FALSE(heap.View()->Swamped()) << "the animal is still to come";
    Loop.Advance(0.2);
    // Seven pieces: six blocks, then the cow leaving at 0.5 + 0.7 s.
    ExpectCredits(burst, {{ResourceType::Block, 0.2},
                          {ResourceType::Block, 0.3},
                          {ResourceType::Block, 0.4},
                          {ResourceType::Block, 0.5},
                          {ResourceType::Block, 0.6},
                          {ResourceType::Block, 0.7},
                          {ResourceType::Cow, 1.4}});
    EXPECT_TRUE(heap.View()->Swamped()) << "complete at 0.2 + 0.7 + 0.5 s";
}

TEST_F(SwampableViewTest, AHeapWithoutAnimalCompletesWithoutTheFinalDelay) {
    Content.Heaps.HeapCompositionPrefab.Path = "test/five.json";
    ServeComposition("test/five.json", 5);
    auto& heap = MakeHeap({.InstanceID = 1, .RespawnTime = 10.0f, .AnimalType = ResourceType::None});
    const double burst = SwampUntilBurst(heap);
    Loop.Advance(0.7 - (Loop.Time().TimeSeconds() - burst) - OneFrame);
    EXPECT_FALSE(heap.View()->Swamped());
    Loop.Advance(Slack + OneFrame);
    EXPECT_TRUE(heap.View()->Swamped()) << "complete at 0.2 + 0.5 s";
    ExpectCredits(burst, {{ResourceType::Block, 0.2},
                          {ResourceType::Block, 0.3},
                          {ResourceType::Block, 0.4},
                          {ResourceType::Block, 0.5},
                          {ResourceType::Block, 0.6}});
}

TEST_F(SwampableViewTest, ASwampedTargetIsPassedByUntilItRespawnsAndIsSwampableAgain) {
    Content.Heaps.HeapCompositionPrefab.Path = "test/two.json";
    ServeComposition("test/two.json", 2);
    auto& heap = MakeHeap({.InstanceID = 1, .RespawnTime = 3.0f, .AnimalType = ResourceType::Cow});
    const double burst = SwampUntilBurst(heap);
    Loop.Advance(1.5);
    EXPECT_TRUE(heap.View()->Swamped());
    EXPECT_EQ(heap.View()->ItemsComposition(), nullptr) << "the burst composition is gone";
    Loop.Advance(3.0 - (Loop.Time().TimeSeconds() - burst) + OneFrame);
    EXPECT_FALSE(heap.View()->Swamped()) << "respawned 3 s after the burst, with nobody near";
    EXPECT_TRUE(heap.CanBeSwamped());
    ASSERT_NE(heap.View()->ItemsComposition(), nullptr);
    EXPECT_EQ(heap.View()->ItemsComposition()->ChildCount(), 3u) << "two blocks and a new cow";
    SwampUntilBurst(heap);
    Loop.Advance(2.0);
    EXPECT_EQ(CountOf(ResourceType::Block), 4);
    EXPECT_EQ(CountOf(ResourceType::Cow), 2);
}

// A respawn of 0.5 s is shorter than the burst of six pieces (1.3 s): each
// burst still gives exactly its own five blocks and one cow, the stale
// completion never marks a fresh heap swamped, and the burst compositions
// do not pile up under the heap: those put away wait there, inactive, for
// the next spawns.
TEST_F(SwampableViewTest, ARespawnDuringTheBurstNeitherDuplicatesTheAnimalNorStopsTheHeap) {
    Content.Heaps.HeapCompositionPrefab.Path = "test/five.json";
    ServeComposition("test/five.json", 5);
    auto& heap = MakeHeap({.InstanceID = 1, .RespawnTime = 0.5f, .AnimalType = ResourceType::Cow});
    int bursts = 0;
    bool wasSwampable = true;
    StartSwamping(*heap.View());
    std::size_t mostChildren = 0;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        Loop.RunFrames(1);
        if (wasSwampable && !heap.CanBeSwamped()) ++bursts;
        wasSwampable = heap.CanBeSwamped();
        mostChildren = std::max(mostChildren, heap.View()->Object().ChildCount());
    }
    StopSwamping();
    Loop.Advance(3.0);
    ASSERT_GE(bursts, 3);
    EXPECT_EQ(CountOf(ResourceType::Block), 5 * bursts);
    EXPECT_EQ(CountOf(ResourceType::Cow), bursts) << "one cow per burst";
    EXPECT_FALSE(heap.View()->Swamped()) << "a fresh heap stands and can be swamped";
    EXPECT_TRUE(heap.CanBeSwamped());
    EXPECT_EQ(heap.View()->CompositionsInFlight(), 0u);
    EXPECT_LE(mostChildren, 2u + 3u) << "the heap's own two parts and at most three compositions";
    std::size_t shown = 0;
    for (std::size_t i = 2; i < heap.View()->Object().ChildCount(); ++i) {
        shown += heap.View()->Object().Child(i).IsActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 1u) << "only the standing composition is shown";
}

// A heap that grows again shows the composition its burst put away, as it
// was made: every block and the cow where they first stood, active, bouncing
// in from nothing to their size, with nothing of the last burst left on it;
// it bursts again with the same blocks and the same cow, at the same times.
TEST_F(SwampableViewTest, AHeapGrownAgainShowsItsCompositionAsMadeAndBurstsTheSame) {
    Content.Heaps.HeapCompositionPrefab.Path = "test/two.json";
    ServeComposition("test/two.json", 2);
    auto& heap = MakeHeap({.InstanceID = 1, .RespawnTime = 3.0f, .AnimalType = ResourceType::Cow});
    struct Pose {
        glm::vec3 Position;
        glm::vec3 Scale;
        glm::quat Rotation;
    };
    Engine::SceneObject* first = heap.View()->ItemsComposition();
    ASSERT_NE(first, nullptr);
    Loop.Advance(1.0);
    std::vector<Pose> made;
    for (std::size_t i = 0; i < first->ChildCount(); ++i) {
        const Engine::SceneObject& piece = first->Child(i);
        made.push_back({piece.Position(), piece.LocalScale(), piece.Rotation()});
    }
    ASSERT_EQ(made.size(), 3u) << "two blocks and the cow";
    const std::size_t children = heap.View()->Object().ChildCount();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Received.clear();
        const double burst = SwampUntilBurst(heap);
        Loop.Advance(1.5);
        ExpectCredits(burst, {{ResourceType::Block, 0.2}, {ResourceType::Block, 0.3}, {ResourceType::Cow, 1.0}});
        ASSERT_EQ(heap.View()->ItemsComposition(), nullptr);
        EXPECT_FALSE(first->IsActiveSelf()) << "put away";
        Loop.Advance(3.0 - (Loop.Time().TimeSeconds() - burst) + OneFrame);
        ASSERT_EQ(heap.View()->ItemsComposition(), first) << "the same composition, grown again";
        EXPECT_EQ(heap.View()->Object().ChildCount(), children) << "none made";
        EXPECT_TRUE(first->IsActiveInHierarchy());
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_LT(first->Child(i).LocalScale().x, made[i].Scale.x) << "block " << i << " bounces in";
        }
        Loop.Advance(1.0);
        for (std::size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE("piece " + std::to_string(i));
            const Engine::SceneObject& piece = first->Child(i);
            EXPECT_TRUE(piece.IsActiveSelf());
            EXPECT_NEAR(glm::distance(piece.Position(), made[i].Position), 0.0f, 1e-4f);
            EXPECT_NEAR(glm::distance(piece.LocalScale(), made[i].Scale), 0.0f, 1e-4f);
            EXPECT_NEAR(std::abs(glm::dot(piece.Rotation(), made[i].Rotation)), 1.0f, 1e-4f);
        }
    }
}

TEST_F(SwampableViewTest, AHeapWhoseAnimalModelIsMissingStillGivesBlocksAsBlocks) {
    Content.Heaps.HeapCompositionPrefab.Path = "test/two.json";
    ServeComposition("test/two.json", 2);
    Content.Animals.CowPrefab.Path = "templates/animals/missing.json";
    Assets->Fail("templates/animals/missing.json", "gone");
    auto& heap = MakeHeap({.InstanceID = 1, .RespawnTime = 10.0f, .AnimalType = ResourceType::Cow});
    SwampUntilBurst(heap);
    Loop.Advance(2.0);
    EXPECT_EQ(CountOf(ResourceType::Block), 2);
    EXPECT_EQ(CountOf(ResourceType::Cow), 1);
}

TEST_F(SwampableViewTest, PiecesFlyIntoThePlayerAndAreHiddenOnArrival) {
    Content.Heaps.HeapCompositionPrefab.Path = "test/two.json";
    ServeComposition("test/two.json", 2);
    auto& heap = MakeHeap({.InstanceID = 1, .RespawnTime = 10.0f, .AnimalType = ResourceType::None});
    Engine::SceneObject& first = heap.View()->ItemsComposition()->Child(0);
    SwampUntilBurst(heap);
    Loop.Advance(0.1);
    EXPECT_GT(first.Position().z, -3.0f) << "on its way";
    EXPECT_LT(first.Position().z, 0.0f);
    Loop.Advance(0.15);
    EXPECT_NEAR(first.Position().z, -3.0f, 1e-4f);
    EXPECT_FALSE(first.IsActiveSelf());
}

}  // namespace
