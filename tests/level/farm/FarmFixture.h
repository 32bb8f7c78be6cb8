/*
 * Common ground for the farm tests, built on the player fixture: it adds the farm templates, a
 * ready record and a spawner that only notes what it is asked for. A test first adjusts the
 * content or the record, then makes a farm, with or without a save entry, and runs frames with the
 * player in one of the named places. The farms are kept in a list and are given pointers to the
 * record, the save event and the spawner, so they must be disposed while these still exist.
 */
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "framework/ReactiveEvent.h"
#include "content/GameSaveData.h"
#include "content/ICrystalSpawner.h"
#include "level/farm/FarmEntity.h"
#include "level/player/PlayerFixture.h"

namespace Testing {

// Remembers every crystal a farm asks for, with the frame it asked in.
class FakeCrystalSpawner final : public Tidewren::ICrystalSpawner {
public:
    struct Call {
        Engine::SceneObject* Parent;
        glm::vec3 LocalTarget;
        float Height;
        float Seconds;
        std::int64_t Frame;
        double Time;
    };
    explicit FakeCrystalSpawner(const Engine::FrameTime& time) : _time(time) {}
    void SpawnCrystal(Engine::SceneObject& parent, const glm::vec3& localTarget, float height,
                      float seconds) override {
        // The clock is read during the call, so crystals of one batch carry the same frame number.
        Calls.push_back({&parent, localTarget, height, seconds, _time.FrameCount, _time.TimeSeconds()});
    }
    std::vector<Call> Calls;

private:
    // Held by reference, so the clock must outlive the spawner; it belongs to a base fixture,
    // which is built earlier and destroyed later.
    const Engine::FrameTime& _time;
};

// A cow farm fed apples from the shipped template, next to the real player
// with its purse. The farm stands at the origin: its trigger spans x ±2,
// z −4 to 2.1, its receiving area x ±1.75, z −4 to −2.
class FarmFixture : public PlayerFixture {
protected:
    static constexpr std::uint64_t FarmId = 200001;
    static constexpr glm::vec3 InReceivingArea{0.0f, 0.0f, -3.5f};
    // Inside the trigger, which ends at z 2.1, but in front of the receiving area, which ends at z
    // −2. It tells apart what a farm takes anywhere and what it takes only at the fence.
    static constexpr glm::vec3 InTriggerOnly{0.0f, 0.0f, 0.5f};
    static constexpr glm::vec3 Away{0.0f, 0.0f, 12.0f};

    FarmFixture() {
        Content.Farms.CowFarm.Path = "templates/farms/cow_farm.json";
        Content.Farms.ChickenFarm.Path = "templates/farms/chicken_farm.json";
        Ship("templates/farms/cow_farm.json");
        Ship("templates/farms/chicken_farm.json");
        Content.Animals.CowPrefab.Path = "templates/animals/cow.json";
        Ship("templates/animals/cow.json");
        // A brisk purse: hand-overs of 1, 4 a second, unless a test says so.
        Tidewren::PlayerConfigData& player = Content.PlayerData.Player;
        // Equal limits and no acceleration keep the pace constant, one hand-over each 0.25 s, so
        // the tests can reckon how long a delivery takes.
        player.ResourceReceivingMinSpeed = 4.0f;
        player.ResourceReceivingMaxSpeed = 4.0f;
        player.ResourceReceivingSpeedAcceleration = 0.0f;
        player.ResourceReceivingAmountIncrease = 0.0f;
        player.ResourceReceivingDuration = 0.15f;
        Record.InstanceID = FarmId;
        Record.AnimalType = Tidewren::ResourceType::Cow;
        Record.FoodType = Tidewren::ResourceType::Apple;
        Record.BlocksCost = 8;
        Record.MaxCrystalsAmount = 30;
    }
    ~FarmFixture() override {
        // Runs before any member is destroyed, so the farms can still reach the event, the spawner
        // and the services they were given.
        for (auto& farm : Farms) farm->Dispose();
    }

    // A save holding one farm entry.
    static std::shared_ptr<Tidewren::GameSaveData> SaveWith(std::uint64_t id, bool built,
                                                            std::int32_t animals) {
        auto save = std::make_shared<Tidewren::GameSaveData>();
        // The map is optional and starts out absent, so it has to be created before an entry can
        // be written.
        save->FarmSaveDatas.emplace();
        (*save->FarmSaveDatas)[id] = Tidewren::FarmSaveData{built, animals};
        return save;
    }

    Tidewren::FarmEntity& MakeFarm(const Tidewren::FarmConfigData& record,
                                   std::shared_ptr<const Tidewren::GameSaveData> save = nullptr,
                                   Engine::SceneObject* parent = nullptr) {
        Farms.push_back(std::make_unique<Tidewren::FarmEntity>(Tidewren::FarmEntity::Ctx{
            .FarmConfigData = &record,
            .Content = &Content,
            .GameSaveData = std::move(save),
            .ParentTransform = parent,
            .CollectSaveData = &CollectSaveData,
            .Crystals = &Crystals,
            .Services = &Services}));
        Tidewren::FarmEntity& farm = *Farms.back();
        auto start = farm.InitializeAsync();
        // Stops as soon as the start is done and gives up after 30 frames, so a start that hangs
        // fails the check below and does not block the run.
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        EXPECT_TRUE(start.IsDone());
        return farm;
    }
    // Uses the fixture's record, so a test that wants other values changes the record before this
    // call.
    Tidewren::FarmEntity& MakeFarm(std::shared_ptr<const Tidewren::GameSaveData> save = nullptr) {
        return MakeFarm(Record, std::move(save));
    }

    void PlacePlayer(const glm::vec3& position) { PlayerObject()->SetPosition(position); }
    // A type the purse has no value for reads as −1, which keeps it distinct from an amount of 0.
    std::int32_t Held(Tidewren::ResourceType type) const { return Resources.Get(type).value_or(-1); }
    double Now() const { return Scheduler.Time().TimeSeconds(); }
    // Runs frame by frame for `seconds`, calling `each` after every frame.
    void RunFor(double seconds, const std::function<void()>& each = {}) {
        const double end = Now() + seconds;
        // The sliver keeps rounding in the summed frame times from adding a frame. Time moves in
        // whole frames, so a run may still end up to one frame late.
        while (Now() < end - 1e-9) {
            Loop.RunFrames(1);
            if (each)
                each();
        }
    }

    // Starts from data without a farm map, so the farm has to create it. The result is returned
    // right after the event, so whatever belongs in it must be written during that call.
    std::shared_ptr<Tidewren::GameSaveData> Collect() {
        auto data = std::make_shared<Tidewren::GameSaveData>();
        CollectSaveData.Invoke(data);
        return data;
    }

    Tidewren::FarmConfigData Record;
    Tidewren::Tools::ReactiveEvent<std::shared_ptr<Tidewren::GameSaveData>> CollectSaveData;
    FakeCrystalSpawner Crystals{Scheduler.Time()};
    // Declared last and so destroyed first, before the event and the spawner the farms point to.
    std::vector<std::unique_ptr<Tidewren::FarmEntity>> Farms;
};

}  // namespace Testing
