/*
 * Checks that the animals in the trail match the amounts in the resource dictionary. A typical
 * test sets amounts, starts the trail, changes the amounts and reads the shown animals and the
 * waiting count at once, with no frame run in between. Newcomers enter at the front, so index 0 is
 * the newest, and an animal without a place or a model is counted as waiting instead of shown.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/trail/TrailCreatorPM.h"
#include "level/trail/TrailFixture.h"

namespace {

using Tidewren::ResourceType;

class TrailCreatorTest : public Testing::TrailFixture {
protected:
    int CountNamed(const std::string& name) const {
        int count = 0;
        for (const std::string& each : Names()) count += each == name;
        return count;
    }
};

TEST_F(TrailCreatorTest, StartingAmountsBecomeAnimalsInTheDictionarysOrderStandingOnThePlayer) {
    Player->SetPosition({2.0f, 0.0f, -1.0f});
    Resources.Set(ResourceType::Coin, 7);
    Resources.Set(ResourceType::Cow, 3);
    Resources.Set(ResourceType::Apple, 4);
    Resources.Set(ResourceType::Fox, 2);
    StartTrail();
    // Coins and apples make no animals. The three cows join before the two foxes and each newcomer
    // goes to the front, so the foxes end up ahead.
    EXPECT_EQ(Names(), (std::vector<std::string>{"fox", "fox", "cow", "cow", "cow"}))
        << "the newest is nearest";
    for (const glm::vec3& position : Positions()) EXPECT_EQ(position, glm::vec3(2.0f, 0.0f, -1.0f));

    std::vector<std::pair<ResourceType, const Engine::SceneObject*>> listed;
    Trail->ListAnimals(listed);
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(Trail->AnimalCount(), 5u);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].first, i < 2 ? ResourceType::Fox : ResourceType::Cow);
        EXPECT_EQ(listed[i].second, &Animal(i)) << "front first, like the trail";
    }
}

TEST_F(TrailCreatorTest, HandingAnimalsAwayRemovesTheOldestOfTheirTypeWhereverTheyWalk) {
    StartTrail();
    // One at a time, so that cows and foxes alternate along the file.
    Resources.Set(ResourceType::Cow, 1);
    Resources.Set(ResourceType::Fox, 1);
    Resources.Set(ResourceType::Cow, 2);
    Resources.Set(ResourceType::Fox, 2);
    Resources.Set(ResourceType::Cow, 3);
    ASSERT_EQ(Names(), (std::vector<std::string>{"cow", "fox", "cow", "fox", "cow"}));
    // Handles are copied now because the indexes shift once animals leave.
    const Engine::ObjectHandle newestCow = Animals()[0];
    const Engine::ObjectHandle middleCow = Animals()[2];
    const Engine::ObjectHandle oldestCow = Animals()[4];

    // Going from 3 cows to 1 takes the two oldest, at indexes 4 and 2, from among the foxes; the
    // rest keep their order.
    Resources.Set(ResourceType::Cow, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"cow", "fox", "fox"}));
    EXPECT_TRUE(Animals()[0] == newestCow) << "the newest cow stays";
    EXPECT_FALSE(middleCow.IsAlive()) << "destroyed, not only taken out of the trail";
    EXPECT_FALSE(oldestCow.IsAlive());
}

// Each row starts from 2 cows and 1 fox in the dictionary, changes it once
// and counts the animals after.
TEST_F(TrailCreatorTest, TheTrailFollowsEveryKindOfChangeToTheAmounts) {
    enum class Change { Set, Remove };
    struct Case {
        const char* Name;
        Change Kind;
        ResourceType Type;
        std::int32_t Amount;
        int Cows;
        int Foxes;
        int Pigs;
    };
    const Case cases[] = {
        {"more cows", Change::Set, ResourceType::Cow, 5, 5, 1, 0},
        {"fewer cows", Change::Set, ResourceType::Cow, 1, 1, 1, 0},
        {"the same amount", Change::Set, ResourceType::Cow, 2, 2, 1, 0},
        {"below zero", Change::Set, ResourceType::Cow, -4, 0, 1, 0},
        {"a type with none left", Change::Set, ResourceType::Pig, -1, 2, 1, 0},
        {"not an animal", Change::Set, ResourceType::Coin, 50, 2, 1, 0},
        {"a new key", Change::Set, ResourceType::Pig, 2, 2, 1, 2},
        {"a key removed", Change::Remove, ResourceType::Cow, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Resources.Set(ResourceType::Coin, 3);
        Resources.Set(ResourceType::Cow, 2);
        Resources.Set(ResourceType::Fox, 1);
        Resources.Set(ResourceType::Pig, 0);
        StartTrail();
        const std::vector<Engine::ObjectHandle> before = Animals();
        if (c.Kind == Change::Set) {
            Resources.Set(c.Type, c.Amount);
        } else {
            Resources.Remove(c.Type);
        }
        EXPECT_EQ(CountNamed("cow"), c.Cows);
        EXPECT_EQ(CountNamed("fox"), c.Foxes);
        EXPECT_EQ(CountNamed("pig"), c.Pigs);
        // True for the rows that ask for no change: cow 2 again, pig -1 and coin 50. There the
        // handles must be the same objects, not equal replacements.
        if (c.Cows == 2 && c.Pigs == 0) {
            EXPECT_TRUE(Animals() == before) << "nothing was rebuilt";
        }
        // The trail goes before the amounts are removed, so it does not react to the clean-up and
        // the next row starts without these keys.
        Trail->Dispose();
        Trail.reset();
        Resources.Remove(ResourceType::Coin);
        Resources.Remove(ResourceType::Cow);
        Resources.Remove(ResourceType::Fox);
        Resources.Remove(ResourceType::Pig);
        Loop.RunFrames(1);
    }
}

TEST_F(TrailCreatorTest, AHugeCountShowsAThousandAnimalsAndTheRestComeAsOthersLeave) {
    constexpr auto Shown = static_cast<std::int64_t>(Tidewren::TrailCreatorPM::MaxShownAnimals);
    Resources.Set(ResourceType::Cow, 5000);
    Resources.Set(ResourceType::Fox, 0);
    // Taken before the start so that the difference counts what the trail creates: 1000 shown
    // animals of two objects each make 2000.
    const std::size_t objectsBefore = World.LiveObjectCount();
    StartTrail();
    EXPECT_EQ(Trail->AnimalCount(), 1000u);
    EXPECT_EQ(Trail->WaitingAnimalCount(), 4000);
    EXPECT_EQ(World.LiveObjectCount() - objectsBefore, 2000u) << "a root and a visual each, no more";

    // Cows hold all 1000 places, so the 3 foxes join the 4000 waiting cows: 4003.
    Resources.Set(ResourceType::Fox, 3);
    EXPECT_EQ(CountNamed("fox"), 0) << "no place free";
    EXPECT_EQ(Trail->WaitingAnimalCount(), 4003);

    const Engine::ObjectHandle newest = Animals()[0];
    // The 500 cows fewer come off the 4000 waiting ones, leaving 3500 cows and 3 foxes: 3503.
    Resources.Set(ResourceType::Cow, 4500);
    EXPECT_TRUE(Animals()[0] == newest) << "the waiting cows went first: the trail did not change";
    EXPECT_EQ(Trail->WaitingAnimalCount(), 3503);

    // The 3500 waiting cows go first, then 2 of the 1000 shown. Two of the three foxes take those
    // places and one still waits.
    Resources.Set(ResourceType::Cow, 998);
    EXPECT_EQ(Trail->AnimalCount(), 1000u);
    EXPECT_EQ(CountNamed("cow"), 998);
    EXPECT_EQ(CountNamed("fox"), 2) << "two places came free";
    EXPECT_EQ(Trail->WaitingAnimalCount(), 1);

    // With every cow gone the last fox gets a place too, and nothing waits.
    Resources.Set(ResourceType::Cow, 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"fox", "fox", "fox"}));
    EXPECT_EQ(Trail->WaitingAnimalCount(), 0);
    EXPECT_LE(static_cast<std::int64_t>(Trail->AnimalCount()), Shown);
}

TEST_F(TrailCreatorTest, AModelThatFailsLeavesItsAnimalsCountedButUnseen) {
    // Two ways to end up without a model: the fox's load fails and the pig has no path. Neither
    // may stop the cow, and 2 foxes plus 1 pig give 3 waiting.
    Assets->Fail(PathOf("fox"), "gone");
    Content.Animals.PigPrefab.Path.clear();
    Resources.Set(ResourceType::Fox, 2);
    Resources.Set(ResourceType::Cow, 1);
    Resources.Set(ResourceType::Pig, 1);
    StartTrail();
    EXPECT_EQ(Names(), (std::vector<std::string>{"cow"}));
    EXPECT_EQ(Trail->WaitingAnimalCount(), 3);
    // One fox fewer leaves 1 fox and 1 pig waiting, so unseen animals still follow the dictionary.
    Resources.Set(ResourceType::Fox, 1);
    EXPECT_EQ(Trail->WaitingAnimalCount(), 2) << "the amounts stay exact";
}

TEST_F(TrailCreatorTest, AModelThatCannotBeBuiltIsReportedOnceAndItsAnimalsWait) {
    // The template reads, but the instantiator refuses it: a collider needs
    // a physics world, which this instantiator lacks.
    Assets->AddFile(PathOf("dog"),
                    R"({"name": "dog", "collider": {"shape": "sphere", "radius": 0.3, "trigger": true}})");
    Engine::TemplateInstantiator noPhysics(World, Registry, nullptr);
    Resources.Set(ResourceType::Dog, 3);
    Resources.Set(ResourceType::Cat, 1);
    Tidewren::TrailEntity::Ctx ctx = TrailCtx();
    // Only the instantiator differs from the fixture's own services.
    AltServices = Services;
    AltServices.Instantiator = &noPhysics;
    ctx.Services = &AltServices;
    Trail = std::make_unique<Tidewren::TrailEntity>(ctx);
    auto start = Trail->InitializeAsync();
    Loop.RunFrames(3);
    ASSERT_TRUE(start.IsDone());
    EXPECT_EQ(Names(), (std::vector<std::string>{"cat"}));
    EXPECT_EQ(Trail->WaitingAnimalCount(), 3);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, PathOf("dog")), 1) << "not once per dog";
    // Two more dogs raise the waiting count from 3 to 5, while the error count must stay at 1.
    Resources.Set(ResourceType::Dog, 5);
    EXPECT_EQ(Trail->WaitingAnimalCount(), 5);
    EXPECT_EQ(Log.Count(Engine::LogLevel::Error, PathOf("dog")), 1) << "not tried again";
}

TEST_F(TrailCreatorTest, DisposingTheTrailDestroysEveryAnimal) {
    Resources.Set(ResourceType::Cow, 4);
    Resources.Set(ResourceType::Panda, 2);
    StartTrail();
    // A copy of the list, since Animals() returns a reference into the trail that is about to be
    // disposed.
    const std::vector<Engine::ObjectHandle> animals = Animals();
    ASSERT_EQ(animals.size(), 6u);
    Trail->Dispose();
    for (const Engine::ObjectHandle& animal : animals) EXPECT_FALSE(animal.IsAlive());
    // Set after the disposal: a trail still listening would react to this change.
    Resources.Set(ResourceType::Cow, 9);
    std::vector<std::pair<ResourceType, const Engine::SceneObject*>> listed;
    Trail->ListAnimals(listed);
    EXPECT_TRUE(listed.empty()) << "a disposed trail hears nothing more";
    EXPECT_EQ(Assets->LiveHandles(), 0u) << "the models are released";
}

}  // namespace
