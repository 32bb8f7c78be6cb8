#include <benchmark/benchmark.h>

#include "AllocationProbe.h"
#include "PlayerWorld.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "level/heap/HeapEntity.h"
#include "level/plant/PlantEntity.h"

namespace {

using Tidewren::ResourceType;

// The shipped player standing still among `near` heaps and plants (within
// its close reach, so it swamps them all), with the rest of `total` laid
// out on a grid far from it; shipped templates and settings, respawn 10 s.
struct SwampScene : Bench::PlayerWorld {
    Tidewren::LevelConfigData Level;
    std::vector<Tidewren::HeapConfigData> HeapRecords;
    std::vector<Tidewren::PlantConfigData> PlantRecords;
    std::vector<std::unique_ptr<Tidewren::HeapEntity>> Heaps;
    std::vector<std::unique_ptr<Tidewren::PlantEntity>> Plants;

    SwampScene(int total, int near) {
        StartPlayer();
        Level.HeapPrefabRef = Content.LevelDataChain.at(0).HeapPrefabRef;
        HeapRecords.reserve(static_cast<std::size_t>(total));
        PlantRecords.reserve(static_cast<std::size_t>(total));
        const ResourceType foods[] = {ResourceType::Apple, ResourceType::Orange, ResourceType::Berry,
                                      ResourceType::Pumpkin};
        for (int i = 0; i < total; ++i) {
            glm::vec3 at;
            if (i < near) {
                const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(near);
                at = {1.8f * std::cos(angle), 0.0f, 1.8f * std::sin(angle)};
            } else {
                at = {20.0f + 4.0f * static_cast<float>(i % 20), 0.0f, 4.0f * static_cast<float>(i / 20)};
            }
            if (i % 2 == 0) {
                HeapRecords.push_back({.InstanceID = static_cast<std::uint64_t>(i + 1), .LocalPosition = at,
                                       .RespawnTime = 10.0f, .AnimalType = ResourceType::Cow});
                Heaps.push_back(std::make_unique<Tidewren::HeapEntity>(Tidewren::HeapEntity::Ctx{
                    .PlayerTransform = &PlayerTransform,
                    .OnResourceSwamped = &Swamped,
                    .LevelConfigData = &Level,
                    .HeapConfigData = &HeapRecords.back(),
                    .ParentTransform = nullptr,
                    .Content = &Content,
                    .Services = &Services}));
                Await(Heaps.back()->InitializeAsync());
            } else {
                PlantRecords.push_back({.InstanceID = static_cast<std::uint64_t>(i + 1), .LocalPosition = at,
                                        .FoodType = foods[(i / 2) % 4], .RespawnTimer = 10.0f});
                Plants.push_back(std::make_unique<Tidewren::PlantEntity>(Tidewren::PlantEntity::Ctx{
                    .PlayerTransform = &PlayerTransform,
                    .OnResourceSwamped = &Swamped,
                    .Content = &Content,
                    .PlantConfigData = &PlantRecords.back(),
                    .ParentTransform = nullptr,
                    .Services = &Services}));
                Await(Plants.back()->InitializeAsync());
            }
        }
    }
    ~SwampScene() {
        for (auto& heap : Heaps) heap->Dispose();
        for (auto& plant : Plants) plant->Dispose();
    }
    // Targets that stopped being swampable since the last call.
    int NewBursts(std::vector<bool>& standing) const {
        int bursts = 0;
        std::size_t i = 0;
        const auto look = [&](bool now) {
            if (standing[i] && !now) ++bursts;
            standing[i++] = now;
        };
        for (const auto& heap : Heaps) look(heap->CanBeSwamped());
        for (const auto& plant : Plants) look(plant->CanBeSwamped());
        return bursts;
    }
};

// One frame at 60 fps of a level's game logic with `total` heaps and plants
// while the player swamps `near` of them over and over (each bursts, flies
// its pieces into the purse and grows back 10 s later). Allocations are
// split by whether a burst started in the frame.
void BM_SwampFrame(benchmark::State& state) {
    SwampScene scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<bool> standing(scene.Heaps.size() + scene.Plants.size(), true);
    scene.Loop.RunFrames(60 * 12);  // past the first round of bursts and respawns
    scene.NewBursts(standing);
    std::size_t quietAllocations = 0, burstAllocations = 0;
    std::int64_t quietFrames = 0, bursts = 0;
    Bench::StartCountingAllocations(state);
    for (auto _ : state) {
        const std::size_t before = Bench::CountedAllocations();
        scene.Loop.RunFrames(1);
        const std::size_t made = Bench::CountedAllocations() - before;
        if (const int started = scene.NewBursts(standing); started > 0) {
            bursts += started;
            burstAllocations += made;
        } else {
            ++quietFrames;
            quietAllocations += made;
        }
    }
    Bench::ReportAllocations(state, "allocs/frame");
    state.counters["bursts"] = static_cast<double>(bursts);
    state.counters["allocs/quiet frame"] =
        quietFrames > 0 ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0;
    state.counters["allocs/burst"] = bursts > 0 ? static_cast<double>(burstAllocations) / static_cast<double>(bursts) : 0.0;
    state.counters["swamped"] = static_cast<double>(scene.Amounts.Get(ResourceType::Block).value_or(0));
}
BENCHMARK(BM_SwampFrame)->Args({300, 10})->Args({300, 0})->Unit(benchmark::kMicrosecond)->Iterations(60 * 60);

}  // namespace
