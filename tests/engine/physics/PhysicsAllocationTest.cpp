#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsFixture.h"
#include "support/AllocationCounter.h"

namespace {

// Counts what it hears, without allocating.
class ContactCounter : public Engine::Component {
public:
    explicit ContactCounter(int& counter) : _counter(counter) { ListenForTriggerStay(); }

protected:
    void OnTriggerEnter(Engine::SceneObject&) override { ++_counter; }
    void OnTriggerStay(Engine::SceneObject&) override { ++_counter; }
    void OnTriggerExit(const Engine::ObjectHandle&) override { ++_counter; }

private:
    int& _counter;
};

class PhysicsAllocationTest : public Testing::PhysicsFixture {};

// Steady play: 500 static triggers, one body walking through them, back and
// forth; once every contact buffer has seen its largest size, a fixed step
// (and the controller's move) allocates nothing.
TEST_F(PhysicsAllocationTest, ASteadyFixedStepAllocatesNothing) {
    int heard = 0;
    for (int i = 0; i < 500; ++i) {
        Engine::SceneObject& zone = World.CreateObject("Zone" + std::to_string(i));
        zone.SetLocalPosition({2.0f * static_cast<float>(i % 25), 0, 2.0f * static_cast<float>(i / 25)});
        zone.AddComponent<Engine::Collider>(Physics, Box({1.5f, 1, 1.5f}, true));
        zone.AddComponent<ContactCounter>(heard);
    }
    Engine::SceneObject& player = World.CreateObject("Player");
    auto& controller = player.AddComponent<Engine::CharacterController>(Physics, 0.5f, 2.0f);
    player.AddComponent<ContactCounter>(heard);

    // Along a row and back: 200 steps of 0.16 m (8 m/s), entering and leaving triggers.
    auto walkOneLap = [&] {
        for (int step = 0; step < 200; ++step) {
            const float direction = step < 100 ? 1.0f : -1.0f;
            controller.Move({direction * 0.16f, 0, 0.01f * std::sin(static_cast<float>(step))});
            Physics.Step();
        }
    };
    walkOneLap();
    walkOneLap();

    heard = 0;
    Testing::AllocationCounter allocations;
    walkOneLap();
    const std::size_t counted = allocations.Count();
    EXPECT_EQ(counted, 0u);
    EXPECT_GT(heard, 200) << "contacts were delivered all along";
    EXPECT_EQ(Physics.ColliderCount(), 501u);
}

}  // namespace
