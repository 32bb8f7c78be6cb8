/*
 * Checks destruction as two separate moments: objects become dead and inactive at the call, while
 * their memory is released at the end of the frame or together with the scene. Hook order is read
 * from Trace, and flags written by the recorders tell whether a component is still in memory.
 * Tests that need the release run the loop for a frame; the others look at the state in between,
 * when references still work but handles no longer do.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/SceneFixture.h"

namespace {

using Lines = std::vector<std::string>;

class DestroyTest : public Testing::SceneFixture {};

TEST_F(DestroyTest, HandlesReportDestroyedAtOnce) {
    Engine::SceneObject& heap = World.CreateObject("Heap");
    Engine::SceneObject& lid = World.CreateObject("Lid", &heap);
    auto& marker = lid.AddComponent<Testing::LifecycleRecorder>(Trace, "lid");
    const Engine::ObjectHandle heapHandle = heap.Handle();
    const Engine::ObjectHandle lidHandle = lid.Handle();
    // Taken before the destruction, so the checks further down show that existing handles notice
    // it.
    const Engine::ComponentHandle<Testing::LifecycleRecorder> markerHandle = lid.HandleOf(marker);
    const Engine::ObjectHandle empty;

    EXPECT_TRUE(heapHandle.IsAlive());
    EXPECT_EQ(lidHandle.Get(), &lid);
    EXPECT_EQ(markerHandle.Get(), &marker);
    EXPECT_FALSE(empty.IsAlive());

    // Only the parent is destroyed by name; the child and the component on it must expire with it.
    heap.Destroy();
    for (const Engine::ObjectHandle* handle : {&heapHandle, &lidHandle}) {
        EXPECT_FALSE(handle->IsAlive());
        EXPECT_EQ(handle->Get(), nullptr);
        EXPECT_FALSE(static_cast<bool>(*handle));
    }
    EXPECT_FALSE(markerHandle.IsAlive());
    EXPECT_EQ(markerHandle.Get(), nullptr);
    EXPECT_FALSE(heap.Handle().IsAlive()) << "a handle taken after destruction is born expired";
}

TEST_F(DestroyTest, TheTreeGoesInactiveAtOnceAndIsFreedAtTheEndOfTheFrame) {
    // Declared outside the objects because the recorders' destructors write to them after the
    // objects themselves are gone.
    bool heapInMemory = false;
    bool lidInMemory = false;
    Engine::SceneObject& heap = World.CreateObject("Heap");
    Engine::SceneObject& lid = World.CreateObject("Lid", &heap);
    Engine::SceneObject& hiddenChild = World.CreateObject("Hidden", &heap);
    heap.AddComponent<Testing::LifecycleRecorder>(Trace, "heap", &heapInMemory);
    lid.AddComponent<Testing::LifecycleRecorder>(Trace, "lid", &lidInMemory);
    hiddenChild.AddComponent<Testing::LifecycleRecorder>(Trace, "hidden");
    // Its enabled state ends here, before the destruction, which is why the list below has a
    // destroy line for it and no disable line. It still counts as a live object.
    hiddenChild.SetActive(false);
    EXPECT_EQ(World.LiveObjectCount(), 3u);

    std::vector<bool> seenAtEndOfFrame;
    // Samples both flags late in the frame, after the destruction in the per-frame callback. One
    // frame is run, so exactly one sample is expected, and it must be true.
    auto endOfFrame = Scheduler.EndOfFrame([&] { seenAtEndOfFrame.push_back(heapInMemory && lidInMemory); });
    auto destroyMidFrame = Scheduler.EveryFrame([&] {
        if (!heap.IsDestroyed()) {
            // Drops the added and enable lines of the setup, leaving the hooks that the
            // destruction causes.
            Trace.clear();
            heap.Destroy();
        }
    });
    Loop.RunFrames(1);

    // Disable (live ones only) then destroy, parents before children.
    EXPECT_EQ(Trace, (Lines{"heap:disable", "lid:disable", "heap:destroy", "lid:destroy", "hidden:destroy"}));
    EXPECT_EQ(seenAtEndOfFrame, std::vector<bool>{true}) << "still in memory for the rest of the frame";
    EXPECT_FALSE(heapInMemory);
    EXPECT_FALSE(lidInMemory);
    EXPECT_EQ(World.RootCount(), 0u);
    EXPECT_EQ(World.LiveObjectCount(), 0u);
}

TEST_F(DestroyTest, DestroyedObjectsStayInertUntilFreed) {
    Engine::SceneObject& heap = World.CreateObject("Heap");
    auto& recorder = heap.AddComponent<Testing::LifecycleRecorder>(Trace, "heap");
    heap.Destroy();
    Trace.clear();

    heap.Destroy();  // idempotent
    // Neither the object's flag nor the component's may bring back a hook once the object is
    // destroyed; the trace has to stay empty through all these calls.
    heap.SetActive(true);
    recorder.SetEnabled(false);
    recorder.SetEnabled(true);
    EXPECT_EQ(Trace, Lines{});
    EXPECT_TRUE(heap.IsDestroyed());
    EXPECT_FALSE(heap.IsActiveInHierarchy());
    EXPECT_FALSE(recorder.IsLive());
    // Unlike the calls above, which are ignored, adding a component to a destroyed object is an
    // error.
    EXPECT_THROW(heap.AddComponent<Testing::LifecycleRecorder>(Trace, "late"), std::logic_error);
}

TEST_F(DestroyTest, DestroyingAChildLeavesTheParent) {
    Engine::SceneObject& farm = World.CreateObject("Farm");
    Engine::SceneObject& slot = World.CreateObject("Slot", &farm);
    slot.Destroy();
    // The child leaves its parent's list at once, without waiting for the frame to end.
    EXPECT_EQ(farm.ChildCount(), 0u);
    EXPECT_FALSE(farm.IsDestroyed());
    EXPECT_EQ(World.LiveObjectCount(), 1u);
    farm.Destroy();  // the slot is already gone; nothing is destroyed twice
    Loop.RunFrames(1);
    EXPECT_EQ(World.LiveObjectCount(), 0u);
}

TEST_F(DestroyTest, TiedSubscriptionsEndWithTheObject) {
    Engine::SceneObject& parent = World.CreateObject("Parent");
    Engine::SceneObject& child = World.CreateObject("Child", &parent);
    int parentTicks = 0;
    int childTicks = 0;
    parent.TieToLifetime(Scheduler.EveryFrame([&] { ++parentTicks; }));
    child.TieToLifetime(Scheduler.EveryFrame([&] { ++childTicks; }));
    Loop.RunFrames(2);
    // Two frames have run, so both counters stand at 2. The child's subscription has to end too
    // although only the parent is destroyed, and the three later frames must add nothing.
    parent.Destroy();
    int lateTicks = 0;
    parent.TieToLifetime(Scheduler.EveryFrame([&] { ++lateTicks; }));  // ended at once
    Loop.RunFrames(3);
    EXPECT_EQ(parentTicks, 2);
    EXPECT_EQ(childTicks, 2);
    EXPECT_EQ(lateTicks, 0);
}

// Destroys a sibling from its own OnDestroy: the sibling still gets its
// hooks, once.
class TakesAlong : public Engine::Component {
public:
    explicit TakesAlong(Engine::SceneObject& other) : _other(other) {}

protected:
    void OnDestroy() override { _other.Destroy(); }

private:
    // A plain reference, not a handle, so the other object must still be in memory when the hook
    // runs.
    Engine::SceneObject& _other;
};

TEST_F(DestroyTest, HooksMayDestroyOtherObjects) {
    Engine::SceneObject& sibling = World.CreateObject("Sibling");
    sibling.AddComponent<Testing::LifecycleRecorder>(Trace, "sibling");
    Engine::SceneObject& first = World.CreateObject("First");
    first.AddComponent<TakesAlong>(sibling);
    Trace.clear();
    // TakesAlong records nothing itself, so each line in the trace comes from the sibling
    // destroyed from within the hook.
    first.Destroy();
    EXPECT_EQ(Trace, (Lines{"sibling:disable", "sibling:destroy"}));
    EXPECT_TRUE(sibling.IsDestroyed());
    Loop.RunFrames(1);
    EXPECT_EQ(World.RootCount(), 0u);
}

TEST_F(DestroyTest, TheSceneDestroysWhatIsLeftWithItsHooks) {
    bool inMemory = false;
    {
        // A scene of its own inside a block, so that its destructor runs before the checks; no
        // frame is run at all.
        Engine::Scene scene(Scheduler);
        Engine::SceneObject& object = scene.CreateObject("Object");
        object.AddComponent<Testing::LifecycleRecorder>(Trace, "object", &inMemory);
        Trace.clear();
    }
    EXPECT_EQ(Trace, (Lines{"object:disable", "object:destroy"}));
    EXPECT_FALSE(inMemory) << "freed with the scene, not left for a frame";
}

}  // namespace
