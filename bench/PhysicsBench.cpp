#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/CaptureLog.h"
#include "engine/loop/MainLoop.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Scene.h"

namespace {

// Counts contact callbacks, so the steps deliver to someone; stays only when
// it listens for them.
class ContactCounter : public Engine::Component {
public:
    explicit ContactCounter(std::int64_t& counter, bool listensForStay = true) : _counter(counter) {
        if (listensForStay) ListenForTriggerStay();
    }

protected:
    void OnTriggerEnter(Engine::SceneObject&) override { ++_counter; }
    void OnTriggerStay(Engine::SceneObject&) override { ++_counter; }
    void OnTriggerExit(const Engine::ObjectHandle&) override { ++_counter; }

private:
    std::int64_t& _counter;
};

// A loop, a world and a scene, torn down in that reverse order.
struct World {
    Engine::CaptureLog Log;
    Engine::MainLoop Loop{Log};
    Engine::PhysicsWorld Physics{Log};
    Engine::Scene Scene{Loop.GetScheduler()};

    Engine::SceneObject& Add(glm::vec3 at, const Engine::ColliderDesc& desc) {
        Engine::SceneObject& object = Scene.CreateObject("Object");
        object.SetLocalPosition(at);
        object.AddComponent<Engine::Collider>(Physics, desc);
        return object;
    }
};

Engine::ColliderDesc Trigger(float size) {
    Engine::ColliderDesc desc;
    desc.Shape = Engine::ColliderShape::Box;
    desc.Size = glm::vec3(size, 1.0f, size);
    desc.IsTrigger = true;
    return desc;
}

Engine::ColliderDesc Ball(float radius, bool trigger) {
    Engine::ColliderDesc desc;
    desc.Shape = Engine::ColliderShape::Sphere;
    desc.Radius = radius;
    desc.IsTrigger = trigger;
    return desc;
}

// One fixed step of steady play: 500 static triggers on a 25 x 20 grid 2 m
// apart, and the player walking through them at 8 m/s (one controller move
// of 0.16 m per step), entering and leaving triggers as it goes.
void BM_PhysicsFixedStep500Triggers(benchmark::State& state) {
    World world;
    std::int64_t heard = 0;
    for (int i = 0; i < 500; ++i) {
        Engine::SceneObject& zone =
            world.Add({2.0f * static_cast<float>(i % 25), 0, 2.0f * static_cast<float>(i / 25)}, Trigger(1.5f));
        zone.AddComponent<ContactCounter>(heard);
    }
    Engine::SceneObject& player = world.Scene.CreateObject("Player");
    auto& controller = player.AddComponent<Engine::CharacterController>(world.Physics, 0.5f, 2.0f);
    player.AddComponent<ContactCounter>(heard);

    int step = 0;
    for (auto _ : state) {
        const float direction = (step / 250) % 2 == 0 ? 1.0f : -1.0f;
        controller.Move({direction * 0.16f, 0, 0});
        world.Physics.Step();
        ++step;
    }
    benchmark::DoNotOptimize(heard);
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(heard) / static_cast<double>(step));
}
BENCHMARK(BM_PhysicsFixedStep500Triggers);

// One fixed step as a level has them: the scenery's triggers lie in one
// another and the player's body walks among them. 20 zones of 12 x 12 m
// side by side (their edges touch), each listening for stays as the zones,
// farms and traders do; in each, 25 triggers of 1.5 m a metre apart, every
// one overlapping its neighbours and its zone, hearing enter and exit only
// (heaps, plants, crystals). The player is built as the game's: a trigger
// sphere of 0.6 m and a character controller, hearing enter and exit; it
// walks a row of the small triggers at 8 m/s, back and forth.
void BM_PhysicsFixedStepOverlappingTriggers(benchmark::State& state) {
    World world;
    std::int64_t heard = 0;
    constexpr int kZonesAcross = 5;
    constexpr float kZoneSide = 12.0f;
    for (int zone = 0; zone < 20; ++zone) {
        const glm::vec3 corner(kZoneSide * static_cast<float>(zone % kZonesAcross), 0.0f,
                               kZoneSide * static_cast<float>(zone / kZonesAcross));
        world.Add(corner + glm::vec3(kZoneSide * 0.5f, 0.0f, kZoneSide * 0.5f), Trigger(kZoneSide))
            .AddComponent<ContactCounter>(heard, true);
        for (int i = 0; i < 25; ++i) {
            const glm::vec3 at = corner + glm::vec3(4.0f + static_cast<float>(i % 5), 0.0f, 4.0f + static_cast<float>(i / 5));
            world.Add(at, Trigger(1.5f)).AddComponent<ContactCounter>(heard, false);
        }
    }
    Engine::SceneObject& player = world.Add({0.0f, 0.0f, 6.0f}, Ball(0.6f, true));
    auto& controller = player.AddComponent<Engine::CharacterController>(world.Physics, 0.4f, 1.8f);
    player.AddComponent<ContactCounter>(heard, false);

    int step = 0;
    std::int64_t contacts = 0;
    for (auto _ : state) {
        // Across the five zones of the first row (60 m) in 375 steps, and back.
        const float direction = (step / 375) % 2 == 0 ? 1.0f : -1.0f;
        controller.Move({direction * 0.16f, 0, 0});
        world.Physics.Step();
        contacts += static_cast<std::int64_t>(world.Physics.ContactCount());
        ++step;
    }
    benchmark::DoNotOptimize(heard);
    state.counters["heard/step"] = benchmark::Counter(static_cast<double>(heard) / static_cast<double>(step));
    state.counters["contacts/step"] = benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(step));
}
BENCHMARK(BM_PhysicsFixedStepOverlappingTriggers);

// Objects scattered at one per 3.6 square metres (1 000 over 60 x 60 m),
// half of them triggers; queries of the swamper's radius (5 m) at a walking
// point. The argument is the number of objects.
constexpr float kQueryRadius = 5.0f;

float Side(std::int64_t objects) { return 60.0f * std::sqrt(static_cast<float>(objects) / 1000.0f); }

std::vector<glm::vec3> Scatter(std::int64_t objects) {
    std::vector<glm::vec3> positions;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const float side = Side(objects);
    for (std::int64_t i = 0; i < objects; ++i) positions.emplace_back(next() * side, 0.0f, next() * side);
    return positions;
}

glm::vec3 QueryPoint(std::int64_t i, std::int64_t objects) {
    const float span = Side(objects) - 10.0f;
    return glm::vec3(static_cast<float>(i % 50) / 50.0f * span + 5.0f, 0.0f,
                     static_cast<float>((i / 50) % 50) / 50.0f * span + 5.0f);
}

void BM_OverlapSphere50Slots(benchmark::State& state) {
    World world;
    const std::vector<glm::vec3> positions = Scatter(state.range(0));
    for (std::size_t i = 0; i < positions.size(); ++i) world.Add(positions[i], Ball(0.5f, i % 2 == 0));
    std::array<Engine::Collider*, 50> buffer{};
    std::int64_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        found += world.Physics.OverlapSphere(QueryPoint(i++, state.range(0)), kQueryRadius, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["found/query"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(i));
}
BENCHMARK(BM_OverlapSphere50Slots)->Arg(1000)->Arg(10000);

// The same query answered by checking the distance to every object.
void BM_OverlapNaiveScan(benchmark::State& state) {
    const std::vector<glm::vec3> positions = Scatter(state.range(0));
    std::array<std::size_t, 50> buffer{};
    std::int64_t i = 0;
    std::size_t found = 0;
    for (auto _ : state) {
        const glm::vec3 centre = QueryPoint(i++, state.range(0));
        std::size_t count = 0;
        for (std::size_t k = 0; k < positions.size() && count < buffer.size(); ++k) {
            const glm::vec2 d(positions[k].x - centre.x, positions[k].z - centre.z);
            const float reach = kQueryRadius + 0.5f;
            if (glm::dot(d, d) <= reach * reach) buffer[count++] = k;
        }
        found += count;
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["found/query"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(i));
}
BENCHMARK(BM_OverlapNaiveScan)->Arg(1000)->Arg(10000);

// What a contact pass without a broad phase costs: every pair of the 1 000
// objects tested by distance.
void BM_PairsNaiveAllPairs1000Objects(benchmark::State& state) {
    const std::vector<glm::vec3> positions = Scatter(1000);
    std::int64_t overlapping = 0;
    for (auto _ : state) {
        for (std::size_t a = 0; a < positions.size(); ++a) {
            for (std::size_t b = a + 1; b < positions.size(); ++b) {
                const glm::vec2 d(positions[a].x - positions[b].x, positions[a].z - positions[b].z);
                overlapping += glm::dot(d, d) <= 1.0f ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(overlapping);
    }
}
BENCHMARK(BM_PairsNaiveAllPairs1000Objects);

}  // namespace
