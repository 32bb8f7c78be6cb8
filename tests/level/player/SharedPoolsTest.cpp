/*
 * Checks that a pooled object passes from one level's owner to the next. Each test builds a pool
 * from a small JSON template, lets a first ResourceFlights or ReceivedAmountPopups use it and go
 * out of scope while its object is out of the pool, then hands the same pool to a second one. Time
 * moves through Loop.Advance, whose hook updates the fixture's TweenRunner. The pool's idle count
 * and the object's active state tell whether the object came back.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsFixture.h"
#include "engine/random/Random.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/ObjectTemplateJson.h"
#include "engine/templates/TemplateTestSupport.h"
#include "engine/tween/TweenRunner.h"
#include "framework/ObjectPools.h"
#include "level/player/ReceivedAmountPopups.h"
#include "level/player/ResourceFlights.h"

namespace {

using Tidewren::ResourceType;

constexpr const char* kTokenTemplate = R"({ "name": "CoinToken", "children": [ { "name": "Body" } ] })";
constexpr const char* kPopupTemplate = R"({
  "name": "CoinPopup",
  "children": [ { "name": "Icon", "components": [{ "type": "Opacity", "parameters": { "alpha": 1.0 } }] } ]
})";

// Pop-ups and flights of one level on pools that outlive it, as the game
// keeps them from level to level.
class SharedPoolsTest : public Testing::PhysicsFixture {
protected:
    // Runs as the initializer of Registered, after Registry is built but before Tweens is. The
    // hook therefore captures this and touches Tweens only when a frame runs, by which time the
    // fixture is complete.
    bool RegisterComponents() {
        Loop.Hooks().UpdateTweens = [this] { Tweens.Update(); };
        Testing::RegisterTestComponents(Registry, Physics);
        Engine::RegisterRenderComponents(Registry);
        return true;
    }
    Tidewren::Tools::ObjectPool& Pool(const char* reference, const char* json) {
        return Pools.For(reference, std::make_shared<const Engine::ObjectTemplate>(
                                        Engine::ParseObjectTemplate(json, reference, Registry)));
    }

    // Declaration order matters: Registry must exist before Registered fills it, and Pools comes
    // last so that it is destroyed before the Instantiator and Tweens it was given.
    Engine::ComponentRegistry Registry;
    bool Registered = RegisterComponents();
    Engine::Random Rng{3};
    Engine::TweenRunner Tweens{Scheduler, Rng};
    Engine::TemplateInstantiator Instantiator{World, Registry, &Physics};
    Tidewren::Tools::ObjectPools Pools{Instantiator, &Tweens};
};

// Flights that go while a token flies give it back at once: it stops where
// it is, parked, its landing never comes, and the next level's flights fly
// the same token from its start as a new one and land it.
TEST_F(SharedPoolsTest, FlightsThatGoGiveTheirTokensInTheAirBackAndTheNextFlyThemAsNew) {
    Tidewren::Tools::ObjectPool& pool = Pool("templates/coin_token.json", kTokenTemplate);
    int landings = 0;
    Engine::SceneObject* token = nullptr;
    {
        Tidewren::ResourceFlights level(Instantiator, Tweens);
        level.SetPool(ResourceType::Coin, pool);
        ASSERT_TRUE(level.Play(ResourceType::Coin, {0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}, 0.5, Engine::Ease::Linear,
                               [&landings] { ++landings; }));
        token = World.Find("CoinToken");
        ASSERT_NE(token, nullptr);
        // At 0.2 s of a 0.5 s linear flight over 4 units the token is near x = 1.6, so the flights
        // go out of scope well before it lands.
        Loop.Advance(0.2);
        ASSERT_GT(token->Position().x, 0.5f);
    }
    EXPECT_EQ(pool.Idle(), 1u);
    EXPECT_FALSE(token->IsActiveInHierarchy());
    const glm::vec3 stopped = token->Position();
    // Longer than the 0.3 s the flight had left, so a tween or landing still alive would show
    // here.
    Loop.Advance(1.0);
    EXPECT_EQ(landings, 0) << "the landing went with the flights";
    EXPECT_EQ(token->Position(), stopped) << "its tween ended";

    Tidewren::ResourceFlights next(Instantiator, Tweens);
    next.SetPool(ResourceType::Coin, pool);
    // The start differs from where the token stopped, about x = 1.6 and z = 0, so a position kept
    // from the first flight would fail the checks below.
    ASSERT_TRUE(next.Play(ResourceType::Coin, {1.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 5.0f}, 0.5, Engine::Ease::Linear,
                          [&landings] { ++landings; }));
    EXPECT_EQ(World.Find("CoinToken"), token) << "the same token";
    EXPECT_EQ(next.Made(ResourceType::Coin), 1u);
    EXPECT_TRUE(token->IsActiveInHierarchy());
    EXPECT_NEAR(token->Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(token->Position().z, 1.0f, 1e-5f);
    Loop.Advance(0.6);
    EXPECT_EQ(landings, 1);
    EXPECT_NEAR(token->Position().z, 5.0f, 1e-4f);
    EXPECT_FALSE(token->IsActiveInHierarchy()) << "back in the pool on landing";
    EXPECT_EQ(pool.Idle(), 1u);
}

// A pop-up still showing when its level's pop-ups go ends in its time and
// goes back to the game's pool, for the next level to show.
TEST_F(SharedPoolsTest, APopUpShowingWhenItsLevelGoesEndsAndIsShownByTheNext) {
    Tidewren::Tools::ObjectPool& pool = Pool("templates/coin_popup.json", kPopupTemplate);
    {
        Tidewren::ReceivedAmountPopups level(Instantiator, Tweens, Loop.GetScheduler(), nullptr);
        level.SetPool(ResourceType::Coin, pool);
        ASSERT_TRUE(level.Show({.ResourceType = ResourceType::Coin, .Amount = 2}, {0.0f, 0.0f, 0.0f}));
        // Too short for the pop-up to end, so its owner goes while the object is still out of the
        // pool.
        Loop.Advance(0.3);
    }
    EXPECT_EQ(pool.Idle(), 0u) << "still showing";
    Loop.Advance(1.0);
    EXPECT_EQ(pool.Idle(), 1u);
    Engine::SceneObject* popup = World.Find("CoinPopup");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsActiveInHierarchy());

    Tidewren::ReceivedAmountPopups next(Instantiator, Tweens, Loop.GetScheduler(), nullptr);
    next.SetPool(ResourceType::Coin, pool);
    ASSERT_TRUE(next.Show({.ResourceType = ResourceType::Coin, .Amount = 3}, {2.0f, 0.0f, 0.0f}));
    EXPECT_EQ(pool.Made(), 1u) << "the same pop-up";
    EXPECT_TRUE(popup->IsActiveInHierarchy());
    EXPECT_NEAR(popup->Position().x, 2.0f, 1e-5f);
    Loop.Advance(1.2);
    EXPECT_EQ(pool.Idle(), 1u);
}

}  // namespace
