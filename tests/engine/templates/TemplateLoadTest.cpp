/*
 * Checks loading object templates as assets, from a file held in memory to a decoded
 * ObjectTemplate or an error. The fixture registers a template decoder with the loader; a test
 * adds a file, asks for it, and runs the frame loop before reading the handle. The result isn't
 * there until a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/assets/MemoryAssetLoader.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/templates/ObjectTemplate.h"
#include "engine/templates/ObjectTemplateDecoder.h"
#include "engine/templates/TemplateTestSupport.h"
#include "support/LoopFixture.h"

namespace {

class TemplateLoadTest : public Testing::LoopFixture {
protected:
    // The order matters: the decoder is registered while this function still owns the decoders,
    // which are then moved into the loader. Loader is a pointer because it can only be built once
    // they are ready.
    TemplateLoadTest() {
        Testing::RegisterTestComponents(Registry, Physics);
        Engine::AssetDecoders decoders;
        Engine::RegisterObjectTemplateDecoder(decoders, Registry);
        Loader = std::make_unique<Engine::MemoryAssetLoader>(Scheduler, Log, std::move(decoders));
    }

    Engine::PhysicsWorld Physics{Log};
    Engine::ComponentRegistry Registry;
    std::unique_ptr<Engine::MemoryAssetLoader> Loader;
};

TEST_F(TemplateLoadTest, LoadsATemplateInALaterFrame) {
    Loader->AddFile("templates/crystal.json", Testing::kCrystalTemplate);
    Engine::AssetHandle handle = Loader->Load<Engine::ObjectTemplate>("templates/crystal.json");
    // The file is already in memory, yet the load must still be pending until the loop runs.
    EXPECT_FALSE(handle.IsDone());
    Loop.RunFrames(1);
    ASSERT_TRUE(handle.Succeeded()) << handle.Error();
    const auto crystal = handle.Get<Engine::ObjectTemplate>();
    ASSERT_NE(crystal, nullptr);
    EXPECT_EQ(crystal->Reference, "templates/crystal.json");
    EXPECT_EQ(crystal->Root.Name, "Crystal");
    ASSERT_EQ(crystal->Root.Children.size(), 1u);
    EXPECT_EQ(crystal->Root.Children[0].Name, "PickupEffect");
}

TEST_F(TemplateLoadTest, ABadTemplateFailsTheLoadWithTheField) {
    Loader->AddFile("templates/heap.json", R"({"name": "Heap", "children": [{"name": "Lid"},
        {"name": "Pile", "collider": {"shape": "sphere", "radius": -2}}]})");
    Engine::AssetHandle handle = Loader->Load<Engine::ObjectTemplate>("templates/heap.json");
    Loop.RunFrames(1);
    // A failed load counts as done too, so IsDone alone doesn't mean there is a template to get.
    ASSERT_TRUE(handle.IsDone());
    EXPECT_FALSE(handle.Succeeded());
    // Searches for the message instead of comparing the whole error, so text around it is allowed.
    // Pile is the second child, hence children[1].
    EXPECT_NE(handle.Error().find("templates/heap.json: children[1].collider.radius: expected a positive number"),
              std::string::npos)
        << handle.Error();
    EXPECT_EQ(handle.Get<Engine::ObjectTemplate>(), nullptr);
}

}  // namespace
