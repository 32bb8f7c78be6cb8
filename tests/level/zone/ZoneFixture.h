#pragma once

#include <memory>
#include <vector>

#include "engine/physics/CharacterController.h"
#include "framework/ReactiveEvent.h"
#include "content/IPlayer.h"
#include "level/LevelPartFixture.h"
#include "level/zone/ZoneEntity.h"

namespace Testing {

// Stands in for the player: remembers what receivers asked for and pays
// them at once when told to.
class FakePlayer final : public Engine::Component, public Tidewren::IPlayer {
public:
    // Only stores the request. A test pays by calling the stored receiver itself, and clears the
    // list when it wants to see new requests only.
    void RequestResource(const Tidewren::ResourceRequestInfo& request) override { Requests.push_back(request); }
    glm::vec3 GetPlayerPosition() const override { return Object().Position(); }
    std::vector<Tidewren::ResourceRequestInfo> Requests;
};

// Zones of the shipped meadow template on the level's bus members, owned
// by the test; each zone gets its own record.
class ZoneFixture : public LevelPartFixture {
protected:
    ZoneFixture() {
        Ship("templates/zones/meadow.json");
        // Listens before any zone exists, so the announcement a zone makes during its construction
        // is recorded too. A null announcement carries no id and is passed over.
        Announcements = OnZoneUnlocked.SubscribeWithSkip([this](const Tidewren::ZoneConfigData* const& zone) {
            if (zone != nullptr) Announced.push_back(zone->InstanceID);
        });
    }
    // Disposes of the zones while the fixture's events and records still exist; the members are
    // destroyed only after this body has run. A zone that a test has already disposed of gets a
    // second Dispose here.
    ~ZoneFixture() override {
        for (auto& zone : Zones) zone->Dispose();
    }

    // Makes a closed or open zone that costs 10 coins. Zones are spaced by the number of records
    // made before: the first stands at z = 0, the second at 16 and the third at 32. The returned
    // reference stays good when more records are added, as the vector holds pointers, and a test
    // may go on filling it until it calls MakeZone.
    Tidewren::ZoneConfigData& Record(std::uint64_t id, bool unlocked, std::vector<std::uint64_t> opens = {}) {
        auto record = std::make_unique<Tidewren::ZoneConfigData>();
        record->InstanceID = id;
        record->Unlocked = unlocked;
        record->CoinsToUnlock = 10;
        record->Position = {0.0f, 0.0f, 16.0f * static_cast<float>(Records.size())};
        record->CoinReceiverLocalPosition = {0.0f, 0.0f, -6.2f};
        record->prefabRef.Path = "templates/zones/meadow.json";
        record->OpeningZonesIds = std::move(opens);
        Records.push_back(std::move(record));
        return *Records.back();
    }
    // Passes the current SaveData to the zone, so a test must set that first. The zone also keeps
    // the address of the record, which therefore has to be one that outlives it, such as one from
    // Record.
    Tidewren::ZoneEntity& MakeZone(const Tidewren::ZoneConfigData& record) {
        Zones.push_back(std::make_unique<Tidewren::ZoneEntity>(Tidewren::ZoneEntity::Ctx{
            .OnZoneUnlocked = &OnZoneUnlocked,
            .OnResourceSwamped = &OnResourceSwamped,
            .OnResourceTraded = &OnResourceTraded,
            .OnResourceRewarded = &OnResourceRewarded,
            .HeapsSaveDataProviders = &HeapsSaveDataProviders,
            .CallRewardedPopup = &CallRewardedPopup,
            .PlayerTransform = &PlayerTransform,
            .CollectSaveData = &CollectSaveData,
            .OnLevelLoaded = &OnLevelLoaded,
            .OnRewardedAdWatched = &OnRewardedAdWatched,
            .OnRewardRefused = &OnRewardRefused,
            .CallRewardedAd = &CallRewardedAd,
            .LevelConfigData = &Level,
            .ZoneConfigData = &record,
            .Content = &Content,
            .GameSaveData = SaveData,
            .Crystals = nullptr,
            .Services = &Services}));
        Tidewren::ZoneEntity& zone = *Zones.back();
        auto start = zone.InitializeAsync();
        // Gives the asynchronous start up to 30 frames. A start that takes longer fails the test
        // but still returns the zone.
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        EXPECT_TRUE(start.IsDone());
        return zone;
    }
    // A player standing at `at`, made as the game's player is: a trigger
    // sphere and a character controller, which makes it a body that the
    // zones' triggers meet.
    FakePlayer& StandPlayerAt(glm::vec3 at) {
        // Leaves PlayerTransform alone; the zones meet this player through physics only.
        Engine::SceneObject& object = World.CreateObject("Player");
        object.SetPosition(at);
        Engine::ColliderDesc reach;
        reach.Shape = Engine::ColliderShape::Sphere;
        reach.Radius = 0.4f;
        reach.IsTrigger = true;
        object.AddComponent<Engine::Collider>(Physics, reach);
        object.AddComponent<Engine::CharacterController>(Physics, 0.3f, 1.8f);
        return object.AddComponent<FakePlayer>();
    }
    // Starts from empty save data and lets the subscribers fill it in during the call. A field
    // that nobody writes stays without a value.
    std::shared_ptr<Tidewren::GameSaveData> Collect() {
        auto data = std::make_shared<Tidewren::GameSaveData>();
        CollectSaveData.Invoke(data);
        return data;
    }

    Tidewren::Tools::ReactiveEvent<const Tidewren::ZoneConfigData*> OnZoneUnlocked;
    Tidewren::Tools::ReactiveEvent<Tidewren::ResourceType> OnResourceSwamped;
    Tidewren::Tools::ReactiveEvent<Tidewren::ReceivedResourcesInfo> OnResourceTraded, OnResourceRewarded;
    Engine::ReactiveCollection<Tidewren::ISavableDataProvider*> HeapsSaveDataProviders;
    Tidewren::Tools::ReactiveEvent<Tidewren::IRewardedTrigger*, const Tidewren::RewardedItemConfigData*>
        CallRewardedPopup;
    Engine::ReactiveProperty<Engine::ObjectHandle> PlayerTransform;
    Tidewren::Tools::ReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>> CollectSaveData;
    Tidewren::Tools::ReactiveTrigger OnLevelLoaded;
    Tidewren::Tools::ReactiveEvent<Tidewren::IRewardedTrigger*> OnRewardedAdWatched, CallRewardedAd;
    Tidewren::Tools::ReactiveEvent<const Tidewren::RewardedItemConfigData*> OnRewardRefused;
    Tidewren::LevelConfigData Level;
    std::shared_ptr<const Tidewren::GameSaveData> SaveData;
    // Declared before Zones and so destroyed after it, because each zone points to its record.
    std::vector<std::unique_ptr<Tidewren::ZoneConfigData>> Records;
    std::vector<std::unique_ptr<Tidewren::ZoneEntity>> Zones;
    std::vector<std::uint64_t> Announced;
    // Declared last and so destroyed first, before the Announced list that its callback writes to.
    Engine::Subscription Announcements;
};

}  // namespace Testing
