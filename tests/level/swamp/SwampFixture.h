/*
 * Builds heaps and plants against a shared swamp event and records what they give. MakeHeap and
 * MakePlant copy a record, create the entity on it and run frames until it has loaded;
 * StartSwamping then ticks a target on the scheduler. Each resource that arrives on
 * OnResourceSwamped lands in Received with its loop time, where tests compare it with the time of
 * the burst. A composition has to be served and its path set before the heap is made, since making
 * it starts the load.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/ReactiveEvent.h"
#include "level/LevelPartFixture.h"
#include "level/heap/HeapEntity.h"
#include "level/plant/PlantEntity.h"

namespace Testing {

// Heaps and plants on the level's swamp event, with a stand-in for the
// player where the pieces fly to, and a swamper that ticks on demand.
class SwampFixture : public LevelPartFixture {
protected:
    struct Credit {
        Tidewren::ResourceType Type;
        double At;
    };

    SwampFixture() {
        Engine::SceneObject& player = World.CreateObject("Player");
        player.SetPosition({0.0f, 0.0f, -3.0f});
        PlayerTransform.SetValue(player.Handle());
        Credits = OnResourceSwamped.SubscribeWithSkip(
            [this](const Tidewren::ResourceType& type) { Received.push_back({type, Loop.Time().TimeSeconds()}); });
        Level.HeapPrefabRef.Path = "templates/heaps/heap.json";
        Ship("templates/heaps/heap.json");
        Content.Animals.CowPrefab.Path = "templates/animals/cow.json";
        Ship("templates/animals/cow.json");
    }
    // Entities are disposed here while the events, records and services they point to are still
    // alive.
    ~SwampFixture() override {
        for (auto& heap : Heaps) heap->Dispose();
        for (auto& plant : Plants) plant->Dispose();
    }

    // A composition of `pieces` small boxes, served as `reference`.
    void ServeComposition(const std::string& reference, int pieces) {
        // Piece i sits at height 0.3 × i and is 0.3 high, so the boxes stack face to face: three
        // pieces have their centres at 0, 0.3 and 0.6. Zero pieces give an empty list of children.
        std::string children;
        for (int i = 0; i < pieces; ++i) {
            if (i > 0) children += ",";
            children += R"({"name":"Piece)" + std::to_string(i) + R"(","position":[0,)" + std::to_string(0.3 * i) +
                        R"(,0],"mesh":{"shape":"box","size":[0.3,0.3,0.3]}})";
        }
        Assets->AddFile(reference, R"({"name":"Composition","children":[)" + children + "]}");
    }

    Tidewren::HeapEntity& MakeHeap(Tidewren::HeapConfigData record) {
        // The entity keeps a pointer to its record, so each record gets its own allocation; its
        // address holds when the vector grows. The same goes for the entity whose reference is
        // returned.
        HeapRecords.push_back(std::make_unique<Tidewren::HeapConfigData>(record));
        Heaps.push_back(std::make_unique<Tidewren::HeapEntity>(Tidewren::HeapEntity::Ctx{
            .PlayerTransform = &PlayerTransform,
            .OnResourceSwamped = &OnResourceSwamped,
            .LevelConfigData = &Level,
            .HeapConfigData = HeapRecords.back().get(),
            .ParentTransform = nullptr,
            .Content = &Content,
            .Services = &Services}));
        Start(*Heaps.back());
        return *Heaps.back();
    }
    Tidewren::PlantEntity& MakePlant(Tidewren::PlantConfigData record) {
        PlantRecords.push_back(std::make_unique<Tidewren::PlantConfigData>(record));
        Plants.push_back(std::make_unique<Tidewren::PlantEntity>(Tidewren::PlantEntity::Ctx{
            .PlayerTransform = &PlayerTransform,
            .OnResourceSwamped = &OnResourceSwamped,
            .Content = &Content,
            .PlantConfigData = PlantRecords.back().get(),
            .ParentTransform = nullptr,
            .Services = &Services}));
        Start(*Plants.back());
        return *Plants.back();
    }

    // Swamps `target` every 0.1 s, as the player's swamper does, until
    // StopSwamping.
    void StartSwamping(Tidewren::ISwampTarget& target) {
        // The callback holds the target by reference, so the target must live until StopSwamping.
        // A swamped target is passed over but the timer goes on, so swamping resumes by itself
        // once the target has respawned.
        Swamper = Scheduler.Interval(0.1, [&target] {
            if (!target.Swamped()) target.ApplySwamp();
        });
    }
    void StopSwamping() { Swamper.Dispose(); }

    int CountOf(Tidewren::ResourceType type) const {
        int count = 0;
        for (const Credit& credit : Received) count += credit.Type == type ? 1 : 0;
        return count;
    }

    Engine::ReactiveProperty<Engine::ObjectHandle> PlayerTransform;
    Tidewren::Tools::ReactiveEvent<Tidewren::ResourceType> OnResourceSwamped;
    Tidewren::LevelConfigData Level;
    // In order of arrival, with absolute loop times; subtract the time of the burst to get a
    // delay.
    std::vector<Credit> Received;
    std::vector<std::unique_ptr<Tidewren::HeapConfigData>> HeapRecords;
    std::vector<std::unique_ptr<Tidewren::PlantConfigData>> PlantRecords;
    std::vector<std::unique_ptr<Tidewren::HeapEntity>> Heaps;
    std::vector<std::unique_ptr<Tidewren::PlantEntity>> Plants;
    Engine::Subscription Swamper;

private:
    template <class Entity>
    void Start(Entity& entity) {
        // Kept apart from the Make methods because ASSERT needs a function returning void, and
        // those return references. The wait ends after 30 frames even if the load does not.
        auto start = entity.InitializeAsync();
        for (int frame = 0; frame < 30 && !start.IsDone(); ++frame) Loop.RunFrames(1);
        ASSERT_TRUE(start.IsDone());
    }

    // Declared after Received, so it is destroyed before the vector its callback writes to.
    Engine::Subscription Credits;
};

}  // namespace Testing
