/*
 * Checks that pooled objects come out of Take() as their template made them, whatever the last use
 * did to them. A test takes an object, spoils it, returns it and looks at what the next Take()
 * gives. A pool holds on to each object it made, idle or out, and destroys them all when it goes.
 * ObjectPools, tested last, keeps one such pool per template reference.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "engine/random/Random.h"
#include "engine/render/Opacity.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Rotation.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/templates/TemplateTestSupport.h"
#include "engine/tween/TweenRunner.h"
#include "framework/ObjectPool.h"
#include "framework/ObjectPools.h"
#include "support/AllocationCounter.h"

namespace {

// A pop-up's shape: a root posed by the template, a shown child with a fade
// and an inactive child.
constexpr const char* kPopupTemplate = R"({
  "name": "Popup", "position": [1, 2, 3], "rotation": [0, 30, 0], "scale": [2, 2, 2],
  "children": [
    { "name": "Icon", "position": [0, 1, 0], "components": [{ "type": "Opacity", "parameters": { "alpha": 0.8 } }] },
    { "name": "Spark", "active": false }
  ]
})";

class ObjectPoolTest : public Testing::PhysicsFixture {
protected:
    // Before the pool's template is read.
    bool RegisterComponents() {
        Testing::RegisterTestComponents(Registry, Physics);
        Engine::RegisterRenderComponents(Registry);
        // The value has no meaning of its own; it lets the call stand as the initialiser of
        // Registered.
        return true;
    }

    // Every way a use can leave an object: moved, turned, scaled, a child
    // shown, another hidden, faded, a tween still running.
    void Wear(Engine::SceneObject& popup) {
        popup.SetPosition({9.0f, 9.0f, 9.0f});
        popup.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        popup.SetLocalScale(glm::vec3(0.0f));
        popup.Child(0).SetLocalPosition({5.0f, 5.0f, 5.0f});
        // The opposite of the template for both children, which shows Icon and hides Spark.
        popup.Child(0).SetActive(false);
        popup.Child(1).SetActive(true);
        popup.Child(0).GetComponent<Engine::Opacity>()->SetAlpha(0.1f);
        Tweens.LocalMove(popup.Child(0), {7.0f, 0.0f, 0.0f}, 10.0);
    }

    Engine::ComponentRegistry Registry;
    // Must stay between Registry and Pool. Members are built in declaration order, and Pool's
    // initialiser already parses a template whose component types have to be known, so a
    // constructor body would register them too late.
    bool Registered = RegisterComponents();
    Engine::Random Rng{3};
    Engine::TweenRunner Tweens{Scheduler, Rng};
    Engine::TemplateInstantiator Instantiator{World, Registry, &Physics};
    Tidewren::Tools::ObjectPool Pool{
        Instantiator, &Tweens,
        std::make_shared<const Engine::ObjectTemplate>(
            Engine::ParseObjectTemplate(kPopupTemplate, "templates/popup.json", Registry))};
};

TEST_F(ObjectPoolTest, AnObjectTakenAgainIsAsTheTemplateMadeIt) {
    Engine::SceneObject& first = Pool.Take();
    // Read before the wear, so the later comparison is with what the template gave.
    const glm::vec3 position = first.LocalPosition();
    const glm::quat rotation = first.LocalRotation();
    Wear(first);
    Loop.RunFrames(1);
    Pool.Return(first);
    EXPECT_FALSE(first.IsActiveInHierarchy()) << "parked";
    EXPECT_EQ(Pool.Idle(), 1u);
    // Frames pass while the object is idle: a tween that had survived the return would move the
    // child during them.
    Loop.RunFrames(30);
    EXPECT_EQ(first.Child(0).LocalPosition(), glm::vec3(5.0f, 5.0f, 5.0f)) << "its tween stopped when it came back";

    Engine::SceneObject& again = Pool.Take();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(Pool.Made(), 1u);
    // The object is parked while idle, so this makes sure it comes out as a root again.
    EXPECT_EQ(again.Parent(), nullptr);
    EXPECT_TRUE(again.IsActiveInHierarchy());
    EXPECT_EQ(again.LocalPosition(), position);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(again.LocalRotation()[i], rotation[i], 1e-6f) << "turned back";
    EXPECT_EQ(again.LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(again.Child(0).LocalPosition(), glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(again.Child(0).IsActiveSelf());
    EXPECT_FALSE(again.Child(1).IsActiveSelf());
    EXPECT_FLOAT_EQ(again.Child(0).GetComponent<Engine::Opacity>()->Alpha(), 0.8f);
    Loop.RunFrames(30);
    EXPECT_EQ(again.Child(0).LocalPosition(), glm::vec3(0.0f, 1.0f, 0.0f)) << "no tween of its last use came back";
}

TEST_F(ObjectPoolTest, ObjectsOutAtOnceAreDistinctAndIdleOnesAreTakenFirst) {
    Engine::SceneObject& a = Pool.Take();
    Engine::SceneObject& b = Pool.Take();
    EXPECT_NE(&a, &b);
    EXPECT_EQ(Pool.Made(), 2u);
    Pool.Return(b);
    // With b idle, the pool gives it back and makes nothing. The next take finds no idle object,
    // so a third is made.
    EXPECT_EQ(&Pool.Take(), &b);
    Engine::SceneObject& c = Pool.Take();
    EXPECT_NE(&c, &a);
    EXPECT_NE(&c, &b);
    EXPECT_EQ(Pool.Made(), 3u);
    EXPECT_EQ(Pool.Idle(), 0u);
}

TEST_F(ObjectPoolTest, ATreeThatLostAPartIsMadeAnewAndOneDestroyedIsForgotten) {
    Engine::SceneObject& broken = Pool.Take();
    broken.Child(1).Destroy();
    // The return itself accepts the damaged tree. The loss counts at the next Take(), which drops
    // the object and builds another with both children.
    Pool.Return(broken);
    // A handle can be asked whether its object still lives after the object has gone, which the
    // reference cannot.
    Engine::ObjectHandle brokenHandle = broken.Handle();
    Engine::SceneObject& fresh = Pool.Take();
    EXPECT_NE(&fresh, &broken);
    EXPECT_FALSE(brokenHandle.IsAlive()) << "it could not be made as new: it went";
    EXPECT_EQ(fresh.ChildCount(), 2u);

    fresh.Destroy();
    // Two objects have been made by now, yet the count is 0: Made() leaves out those that no
    // longer exist.
    EXPECT_EQ(Pool.Made(), 0u);
    Engine::SceneObject& next = Pool.Take();
    EXPECT_TRUE(next.IsActiveInHierarchy());
    EXPECT_EQ(Pool.Made(), 1u);
}

TEST_F(ObjectPoolTest, GivingBackTwiceOrWhatItDidNotMakeIsAFault) {
    Engine::SceneObject& taken = Pool.Take();
    Pool.Return(taken);
    EXPECT_THROW(Pool.Return(taken), std::invalid_argument);
    // Built straight in the world, so the pool has no record of it.
    EXPECT_THROW(Pool.Return(World.CreateObject("Stranger")), std::invalid_argument);
}

TEST_F(ObjectPoolTest, ThePoolTakesEveryObjectItMadeWithIt) {
    const std::size_t before = World.LiveObjectCount();
    Engine::ObjectHandle out;
    Engine::ObjectHandle idle;
    {
        Tidewren::Tools::ObjectPool pool(Instantiator, &Tweens,
                                         std::make_shared<const Engine::ObjectTemplate>(Engine::ParseObjectTemplate(
                                             kPopupTemplate, "templates/popup.json", Registry)));
        // Left out when the scope ends, so that the pool is destroyed with one object in use and
        // one idle.
        out = pool.Take().Handle();
        Engine::SceneObject& back = pool.Take();
        idle = back.Handle();
        pool.Return(back);
    }
    EXPECT_FALSE(out.IsAlive());
    EXPECT_FALSE(idle.IsAlive());
    EXPECT_EQ(World.LiveObjectCount(), before);
}

TEST_F(ObjectPoolTest, UsingAnIdleObjectAgainAllocatesNothing) {
    Engine::SceneObject& warm = Pool.Take();
    Wear(warm);
    Pool.Return(warm);
    // Counting starts after one full round, since making the first object and its tween may
    // allocate.
    Testing::AllocationCounter counter;
    for (int i = 0; i < 20; ++i) {
        Engine::SceneObject& popup = Pool.Take();
        // Gives each round something to undo, so the count covers the reset as well as the handing
        // over.
        popup.SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        Pool.Return(popup);
    }
    EXPECT_EQ(counter.Count(), 0u);
}

// The game's pools: one per reference, the first template it came with
// kept whatever a later load of it gives, so that objects made for one
// level are taken again by the next; gone, they take every object with them.
TEST_F(ObjectPoolTest, TheGamesPoolsAreOnePerReferenceAndGoWithEverythingTheyMade) {
    // Each call gives a new template object, so finding the same pool again must rest on the
    // reference and not on the pointer.
    const auto parse = [this] {
        return std::make_shared<const Engine::ObjectTemplate>(
            Engine::ParseObjectTemplate(kPopupTemplate, "templates/popup.json", Registry));
    };
    const std::size_t before = World.LiveObjectCount();
    Engine::ObjectHandle idle;
    Engine::ObjectHandle out;
    {
        Tidewren::Tools::ObjectPools pools(Instantiator, &Tweens);
        Tidewren::Tools::ObjectPool& first = pools.For("templates/popup.json", parse());
        Engine::SceneObject& made = first.Take();
        idle = made.Handle();
        first.Return(made);
        Tidewren::Tools::ObjectPool& again = pools.For("templates/popup.json", parse());
        EXPECT_EQ(&again, &first) << "a later level's load of the same reference";
        EXPECT_EQ(&again.Take(), idle.Get()) << "the object made for the first level";
        // The same template text under another reference still gets a pool of its own.
        Tidewren::Tools::ObjectPool& other = pools.For("templates/token.json", parse());
        EXPECT_NE(&other, &first);
        out = other.Take().Handle();
        EXPECT_EQ(pools.Count(), 2u);
    }
    EXPECT_FALSE(idle.IsAlive());
    EXPECT_FALSE(out.IsAlive());
    // Both pools are gone here, with the object that was taken twice and the one from the second
    // pool.
    EXPECT_EQ(World.LiveObjectCount(), before);
}

}  // namespace
