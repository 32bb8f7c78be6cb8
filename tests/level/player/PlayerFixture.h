/*
 * Builds a whole player entity on the shipped templates, with its events and properties held by
 * the fixture so that tests can drive and observe them. The constructor fills Content, a test may
 * still change it, and StartPlayer then creates the entity and runs frames until its start is
 * done. After that, input goes in through Joystick, State and the resource events, and results are
 * read from Resources, PlayerTransform and the player itself.
 */
#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/reactive/ReactiveDictionary.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/ReactiveEvent.h"
#include "content/ResourceTypeNames.h"
#include "level/LevelPartFixture.h"
#include "level/player/PlayerEntity.h"

namespace Testing {

// The player of a level with the shipped character and pop-ups, and the
// level's bus members it talks through, owned by the test.
class PlayerFixture : public LevelPartFixture {
protected:
    static constexpr float Speed = 6.5f;

    PlayerFixture() {
        Content.PlayerData.PlayerPrefabRef.Path = "templates/player.json";
        Content.PlayerData.Player.MovementSpeed = Speed;
        Content.ResourceReceivingUI.ReceiveCoinUI.Path = "templates/ui/receive_coin.json";
        Content.ResourceReceivingUI.ReceiveBlockUI.Path = "templates/ui/receive_block.json";
        Ship("templates/player.json");
        Ship("templates/ui/receive_coin.json");
        Ship("templates/ui/receive_block.json");
        Content.SharingResources.CoinPrefab.Path = "templates/tokens/coin.json";
        Ship("templates/tokens/coin.json");
        // As in the game: every resource but None has an amount from the start.
        for (const Tidewren::ResourceType type : Tidewren::AllResourceTypes()) {
            if (type != Tidewren::ResourceType::None) Resources.Set(type, 0);
        }
    }
    // A test that never called StartPlayer has no player to dispose. Disposal happens here in the
    // body, while the properties and events the player points to still exist.
    ~PlayerFixture() override {
        if (Player) Player->Dispose();
    }

    // Creates the player and runs its start-up to the end.
    void StartPlayer() {
        Player = std::make_unique<Tidewren::PlayerEntity>(Tidewren::PlayerEntity::Ctx{
            .JoystickInput = &Joystick,
            .OnResourceSwamped = &OnResourceSwamped,
            .OnResourceTraded = &OnResourceTraded,
            .OnResourceRewarded = &OnResourceRewarded,
            .LevelState = &State,
            .PlayerTransform = &PlayerTransform,
            .ResourcesAmount = &Resources,
            .PlayerConfigData = Content.PlayerData.Player,
            .PlayerData = &Content.PlayerData,
            .Content = &Content,
            .GameSaveData = nullptr,
            .Pools = nullptr,
            .Services = &Services});
        auto start = Player->InitializeAsync();
        // Start-up gets at most 30 frames, so one that hangs is reported as a failure. A missing
        // player template still ends the start normally, without a player object.
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }
    // Null until the player's view exists, and it stays null when the template could not be
    // loaded; tests check it before use.
    Engine::SceneObject* PlayerObject() const { return PlayerTransform.Value().Get(); }

    Engine::ReactiveProperty<glm::vec2> Joystick{glm::vec2(0.0f)};
    Tidewren::Tools::ReactiveEvent<Tidewren::ResourceType> OnResourceSwamped;
    Tidewren::Tools::ReactiveEvent<Tidewren::ReceivedResourcesInfo> OnResourceTraded;
    Tidewren::Tools::ReactiveEvent<Tidewren::ReceivedResourcesInfo> OnResourceRewarded;
    // Starts in process because the player's movement is held at zero in the paused and completed
    // states.
    Engine::ReactiveProperty<Tidewren::LevelState> State{Tidewren::LevelState::LevelInProcess};
    Engine::ReactiveProperty<Engine::ObjectHandle> PlayerTransform;
    Engine::ReactiveDictionary<Tidewren::ResourceType, std::int32_t> Resources;
    // Declared last so that it is destroyed before the members whose addresses it was given.
    std::unique_ptr<Tidewren::PlayerEntity> Player;
};

}  // namespace Testing
