#pragma once

#include <glm/geometric.hpp>

#include "level/crystal/CrystalSpawner.h"
#include "level/crystal/CrystalView.h"
#include "level/player/PlayerFixture.h"

namespace Testing {

// The real player beside the level's crystal spawner with the shipped
// crystal; farms are plain objects the test places.
class CrystalFixture : public PlayerFixture {
protected:
    static constexpr float JumpHeight = 2.0f;
    static constexpr float JumpSeconds = 0.5f;

    CrystalFixture() {
        Content.CrystalPrefab.Path = "templates/crystal.json";
        Ship("templates/crystal.json");
        Content.ResourceReceivingUI.ReceiveCrystalUI.Path = "templates/ui/receive_crystal.json";
        Ship("templates/ui/receive_crystal.json");
    }
    ~CrystalFixture() override { Spawner.Dispose(); }

    void StartSpawner() {
        auto start = Spawner.InitializeAsync();
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }
    Engine::SceneObject& Farm(const glm::vec3& at) {
        Engine::SceneObject& farm = World.CreateObject("Farm");
        farm.SetPosition(at);
        return farm;
    }
    // Spawns one crystal from `farm` to the world point `landing`.
    Tidewren::CrystalView* Spawn(Engine::SceneObject& farm, const glm::vec3& landing) {
        Spawner.SpawnCrystal(farm, farm.InverseTransformPoint(landing), JumpHeight, JumpSeconds);
        if (farm.ChildCount() == 0) return nullptr;
        return farm.Child(farm.ChildCount() - 1).GetComponent<Tidewren::CrystalView>();
    }
    int Crystals() const { return Resources.Get(Tidewren::ResourceType::Crystal).value_or(-1); }
    int LightPulses() const {
        int pulses = 0;
        for (const auto& call : Haptics.Calls()) pulses += call.Kind == Engine::HapticKind::LightImpact ? 1 : 0;
        return pulses;
    }
    // Shown pick-up effects: they stand at the top of the scene.
    int Effects() const {
        int shown = 0;
        for (std::size_t i = 0; i < World.RootCount(); ++i) {
            const Engine::SceneObject& root = World.Root(i);
            if (root.Name() == "PickupEffect" && root.IsActiveInHierarchy()) ++shown;
        }
        return shown;
    }
    // Where the player stands, to put crystals on it or beside it.
    glm::vec3 PlayerSpot() const { return PlayerObject()->Position(); }

    Tidewren::CrystalSpawner Spawner{{.Content = &Content, .Stock = nullptr, .Services = &Services}};
};

}  // namespace Testing
