#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/Animator.h"
#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/Rotation.h"
#include "level/LevelPartFixture.h"
#include "level/trail/TrailEntity.h"

namespace Testing {

// The trail of a level with small stand-in animals (a root with an Animator
// declaring IsMoving, Happy and Appear, and a "Visual" child), a bare player
// object that walks PlayerStep metres per fixed step along the movement (on
// the fixed step, before the trail's own), and the bus members the trail
// listens to, owned by the test.
class TrailFixture : public LevelPartFixture {
protected:
    static constexpr float PlayerStep = 0.1f;

    struct AnimalFile {
        Tidewren::ResourceType Type;
        Tidewren::AssetRef Tidewren::AnimalsContent::*Prefab;
        const char* Name;
    };
    static constexpr AnimalFile AnimalFiles[] = {
        {Tidewren::ResourceType::Cow, &Tidewren::AnimalsContent::CowPrefab, "cow"},
        {Tidewren::ResourceType::Fox, &Tidewren::AnimalsContent::FoxPrefab, "fox"},
        {Tidewren::ResourceType::Rabbit, &Tidewren::AnimalsContent::RabbitPrefab, "rabbit"},
        {Tidewren::ResourceType::Chicken, &Tidewren::AnimalsContent::ChickenPrefab, "chicken"},
        {Tidewren::ResourceType::Pig, &Tidewren::AnimalsContent::PigPrefab, "pig"},
        {Tidewren::ResourceType::Dog, &Tidewren::AnimalsContent::DogPrefab, "dog"},
        {Tidewren::ResourceType::Cat, &Tidewren::AnimalsContent::CatPrefab, "cat"},
        {Tidewren::ResourceType::Panda, &Tidewren::AnimalsContent::PandaPrefab, "panda"},
        {Tidewren::ResourceType::Coala, &Tidewren::AnimalsContent::CoalaPrefab, "coala"},
    };

    static std::string PathOf(const char* name) { return std::string("test/animals/") + name + ".json"; }

    // A stand-in animal named `name`; without an animator it is a bare root.
    static std::string AnimalTemplate(const std::string& name, bool withAnimator = true) {
        const std::string animator = R"([{"type": "Animator", "parameters": {
            "bools": {"IsMoving": {"motion": "bounce"}},
            "triggers": {"Happy": {"motion": "squash"}, "Appear": {"motion": "pop"}}}}])";
        return R"({"name": ")" + name + R"(", "components": )" +
               (withAnimator ? animator : std::string("[]")) +
               R"(, "children": [{"name": "Visual", "mesh": {"shape": "box", "size": [0.4, 0.4, 0.6]}}]})";
    }

    TrailFixture() {
        for (const AnimalFile& file : AnimalFiles) {
            (Content.Animals.*file.Prefab).Path = PathOf(file.Name);
            Assets->AddFile(PathOf(file.Name), AnimalTemplate(file.Name));
        }
        Player = &World.CreateObject("Player");
        PlayerTransform.SetValue(Player->Handle());
        _walk = Scheduler.EveryFixedStep([this] { WalkPlayer(); });
    }
    ~TrailFixture() override {
        if (Trail) Trail->Dispose();
    }

    // The trail's context as the level gives it.
    Tidewren::TrailEntity::Ctx TrailCtx() {
        return {.PlayerTransform = &PlayerTransform,
                .PlayerMovement = &Movement,
                .ResourceAmount = &Resources,
                .PlayerConfigData = Config,
                .Content = &Content,
                .Services = &Services};
    }

    // The fixture's services with some changed, alive as long as the trail.
    Tidewren::Tools::EngineServices AltServices;

    // Creates the trail and runs its start-up to the end.
    void StartTrail() {
        Trail = std::make_unique<Tidewren::TrailEntity>(TrailCtx());
        auto start = Trail->InitializeAsync();
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }

    // Exactly `count` fixed steps (at 60 fps a frame holds at most one).
    void RunFixedSteps(std::int64_t count) {
        const std::int64_t until = Loop.Time().FixedStepCount + count;
        while (Loop.Time().FixedStepCount < until) Loop.RunFrames(1);
    }

    const std::vector<Engine::ObjectHandle>& Animals() const { return Trail->AnimalsTransforms().Items(); }
    Engine::SceneObject& Animal(std::size_t index) const { return *Animals().at(index).Get(); }
    Engine::Animator* AnimatorOf(std::size_t index) const {
        return Animal(index).GetComponentInChildren<Engine::Animator>(true);
    }
    std::vector<glm::vec3> Positions() const {
        std::vector<glm::vec3> positions;
        for (const Engine::ObjectHandle& animal : Animals()) positions.push_back(animal.Get()->Position());
        return positions;
    }
    // The animals by their template's root name, front first.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Engine::ObjectHandle& animal : Animals()) names.push_back(animal.Get()->Name());
        return names;
    }

    Engine::ReactiveProperty<Engine::ObjectHandle> PlayerTransform;
    Engine::ReactiveProperty<glm::vec2> Movement{glm::vec2(0.0f)};
    Engine::ReactiveDictionary<Tidewren::ResourceType, std::int32_t> Resources;
    Tidewren::PlayerConfigData Config;
    Engine::SceneObject* Player = nullptr;
    std::unique_ptr<Tidewren::TrailEntity> Trail;

private:
    void WalkPlayer() {
        const glm::vec2 movement = Movement.Value();
        Engine::SceneObject* player = PlayerTransform.Value().Get();
        if (player == nullptr || movement == glm::vec2(0.0f)) return;
        const glm::vec3 direction(movement.x, 0.0f, movement.y);
        player->SetPosition(player->Position() + direction * PlayerStep);
        player->SetRotation(Engine::LookRotation(direction));
    }

    Engine::Subscription _walk;
};

}  // namespace Testing
