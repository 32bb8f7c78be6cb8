/*
 * Builds a demonstration scene from primitive meshes and sets it moving with two scheduler
 * callbacks. Small helpers create an object, place it and hang its parts under it, so the parts
 * are laid out relative to their owner. BuildShowcase sets up the objects first, then ties a
 * pop-up timer and an every-frame walk to the player's lifetime. The walk moves the player, then
 * its animals, then the camera, so the followers use positions of the same frame.
 */
#include "app/Showcase.h"

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "engine/input/FloatingJoystick.h"
#include "engine/loop/Scheduler.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldLabel.h"
#include "engine/scene/PrimitiveMesh.h"
#include "engine/scene/Rotation.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenRunner.h"

namespace Heapfield {
namespace {

using Engine::MeshDesc;
using Engine::MeshShape;
using Engine::Rgb;

// The position is a local one: with a parent it is an offset from that parent, so moving the
// parent carries the part along.
Engine::SceneObject& Mesh(Engine::Scene& scene, const char* name, glm::vec3 position, MeshDesc desc,
                          Engine::SceneObject* parent = nullptr) {
    auto& object = scene.CreateObject(name, parent);
    object.SetLocalPosition(position);
    object.AddComponent<Engine::PrimitiveMesh>(desc);
    return object;
}

MeshDesc Box(glm::vec3 size, Rgb color) { return {MeshShape::Box, size, 0.5f, 1.0f, color}; }
MeshDesc Round(MeshShape shape, float radius, float height, Rgb color) {
    return {shape, glm::vec3(1.0f), radius, height, color};
}

void Heap(Engine::Scene& scene, glm::vec3 at, int blocks) {
    auto& heap = scene.CreateObject("Heap");
    heap.SetPosition(at);
    for (int i = 0; i < blocks; ++i) {
        // Integer division puts four blocks in a layer: blocks 0 to 3 sit at height 0.25, 4 to 7
        // at 0.70, 8 to 11 at 1.15. The step of 0.45 is less than the block's 0.5, so layers
        // overlap slightly.
        const float layer = static_cast<float>(i / 4);
        // 1.7 radians is a little over a quarter turn, so four blocks go about once round and the
        // next layer is turned against it: block 4 is at 6.8, some 0.52 past block 0.
        const float angle = static_cast<float>(i) * 1.7f;
        Mesh(scene, "Block", {0.45f * std::cos(angle), 0.25f + 0.45f * layer, 0.45f * std::sin(angle)},
             Box(glm::vec3(0.5f), {196, 150, 98}), &heap);
    }
    // The height grows with the number of full layers: 10 blocks give 10 / 4 = 2 and a height of
    // 1.5, 12 blocks give 1.95.
    Mesh(scene, "Animal", {0.0f, 0.45f * static_cast<float>(blocks / 4) + 0.6f, 0.0f},
         Round(MeshShape::Sphere, 0.35f, 0.7f, {250, 250, 245}), &heap);
}

void Plant(Engine::Scene& scene, glm::vec3 at) {
    auto& plant = scene.CreateObject("Plant");
    plant.SetPosition(at);
    Mesh(scene, "Stem", {0.0f, 0.4f, 0.0f}, Round(MeshShape::Cylinder, 0.08f, 0.8f, {90, 140, 60}), &plant);
    Mesh(scene, "Crown", {0.0f, 1.0f, 0.0f}, Round(MeshShape::Sphere, 0.4f, 0.8f, {70, 170, 70}), &plant);
    Mesh(scene, "Fruit", {0.25f, 0.9f, -0.25f}, Round(MeshShape::Sphere, 0.14f, 0.28f, {240, 130, 30}), &plant);
}

}  // namespace

void BuildShowcase(Engine::Scene& scene, Engine::Scheduler& scheduler, Engine::TweenRunner& tweens,
                   const Engine::FloatingJoystick& joystick) {
    Heap(scene, {-3.0f, 0.0f, 3.0f}, 10);
    Heap(scene, {-1.2f, 0.0f, 5.0f}, 7);
    Heap(scene, {3.5f, 0.0f, 4.5f}, 12);
    for (int i = 0; i < 5; ++i) Plant(scene, {-4.5f + 1.2f * static_cast<float>(i), 0.0f, -2.5f});

    auto& farm = scene.CreateObject("Farm");
    farm.SetPosition({4.0f, 0.0f, -1.0f});
    Mesh(scene, "Base", {0.0f, 0.15f, 0.0f}, Box({3.0f, 0.3f, 3.0f}, {150, 110, 80}), &farm);
    Mesh(scene, "Barn", {0.0f, 1.0f, 0.6f}, Box({2.0f, 1.4f, 1.4f}, {200, 60, 50}), &farm);
    Mesh(scene, "Roof", {0.0f, 2.0f, 0.6f}, Round(MeshShape::Cone, 1.3f, 0.9f, {120, 40, 35}), &farm);
    Mesh(scene, "Crystal", {-1.0f, 0.6f, -1.0f}, Round(MeshShape::Cone, 0.2f, 0.6f, {120, 220, 255}), &farm);

    auto& trader = scene.CreateObject("Trader");
    trader.SetPosition({0.5f, 0.0f, 8.0f});
    Mesh(scene, "Stall", {0.0f, 0.5f, 0.0f}, Box({2.2f, 1.0f, 1.0f}, {240, 200, 70}), &trader);
    Mesh(scene, "Awning", {0.0f, 1.8f, 0.0f}, Box({2.4f, 0.15f, 1.3f}, {60, 120, 220}), &trader);
    auto& price = trader.AddComponent<Engine::WorldLabel>();
    price.Text = "Trader";
    price.Offset = {0.0f, 2.6f, 0.0f};
    price.PixelHeight = 30.0f;

    auto& player = scene.CreateObject("Player");
    Mesh(scene, "Body", {0.0f, 0.8f, 0.0f}, Round(MeshShape::Capsule, 0.35f, 1.6f, {70, 130, 230}), &player);
    Mesh(scene, "Nose", {0.0f, 1.2f, 0.35f}, Box(glm::vec3(0.2f), {250, 220, 180}), &player);
    auto& popup = player.AddComponent<Engine::WorldLabel>();
    popup.Text = "+3";
    popup.Offset = {0.0f, 2.3f, 0.0f};
    popup.PixelHeight = 40.0f;
    popup.Color = {1.0f, 0.92f, 0.3f, 1.0f};
    // Every 1.5 s the pop-up shows again and fades out; the heaps pulse.
    auto pop = scheduler.Interval(1.5, [&tweens, &popup, &scene] {
        // The fade lasts 1.2 s of the 1.5 s interval, so it has ended before the alpha is set back
        // to full.
        popup.SetAlpha(1.0f);
        tweens.Fade(popup, 0.0f, 1.2).SetEase(Engine::Ease::InQuad);
        // Looked up anew at each firing, so the pulse is skipped when no such object exists.
        // Squash and spring take 0.42 s together, well within the interval.
        if (auto* heap = scene.Find("Heap")) {
            tweens.Sequence()
                .Append(tweens.Scale(*heap, {1.15f, 0.85f, 1.15f}, 0.12))
                .Append(tweens.Scale(*heap, glm::vec3(1.0f), 0.3).SetEase(Engine::Ease::OutElastic));
        }
    });
    // The callback refers to a label on the player, so its subscription must not outlast the
    // player.
    player.TieToLifetime(std::move(pop));
    constexpr int trailLength = 3;
    Engine::SceneObject* trail[trailLength];
    for (int i = 0; i < trailLength; ++i) {
        trail[i] = &scene.CreateObject("Animal");
        Mesh(scene, "Body", {0.0f, 0.35f, 0.0f}, Round(MeshShape::Sphere, 0.3f, 0.6f, {250, 250, 245}), trail[i]);
    }

    auto& camera = scene.CreateObject("Camera");
    camera.AddComponent<Engine::Camera>();

    // The player walks a circle with its animals in file behind it, until the
    // joystick steers it (4 m/s, screen up is +z); the animals then follow
    // in file. The camera follows from above and behind.
    auto steered = std::make_shared<bool>(false);
    // The trail array is captured by value, as the local one is gone when this runs; the copied
    // pointers still lead to the scene's objects. The flag sits behind a shared pointer so that
    // this non-mutable lambda can change it and the change lasts from frame to frame.
    auto walk = scheduler.EveryFrame([&scheduler, &player, &camera, trail, &joystick, steered] {
        const auto place = [](Engine::SceneObject& object, float t) {
            const glm::vec3 at{2.2f * std::cos(t), 0.0f, 1.5f + 2.2f * std::sin(t)};
            object.SetPosition(at);
            // The direction is the derivative of the position on the circle, so the object faces
            // the way it walks.
            object.SetRotation(Engine::LookRotation({-std::sin(t), 0.0f, std::cos(t)}));
        };
        const glm::vec2 stick = joystick.Direction();
        // Nothing sets this back: after the stick is released the player stands where it is and
        // does not return to the circle.
        if (stick != glm::vec2(0.0f)) *steered = true;
        const float dt = static_cast<float>(scheduler.Time().DeltaSeconds());
        if (*steered) {
            const glm::vec3 direction{stick.x, 0.0f, stick.y};
            // A stick at rest gives no direction to look along, so the player keeps its last
            // heading.
            if (stick != glm::vec2(0.0f)) {
                // The stick's length scales the speed: a length of 0.5 gives 2 m/s.
                player.SetPosition(player.Position() + direction * 4.0f * dt);
                player.SetRotation(Engine::LookRotation(direction));
            }
            Engine::SceneObject* leader = &player;
            for (int i = 0; i < trailLength; ++i) {
                const glm::vec3 gap = leader->Position() - trail[i]->Position();
                // An animal stays put until its leader is more than 0.9 away, then is set exactly
                // 0.9 behind: a gap of 1.2 moves it by 0.3. The test also keeps a zero gap away
                // from normalize.
                if (glm::length(gap) > 0.9f) {
                    trail[i]->SetPosition(leader->Position() - glm::normalize(gap) * 0.9f);
                    trail[i]->SetRotation(Engine::LookRotation(gap));
                }
                leader = trail[i];
            }
        } else {
            // At 0.6 radians a second a lap takes about 10.5 s.
            const float t = static_cast<float>(scheduler.Time().TimeSeconds()) * 0.6f;
            place(player, t);
            // Each animal lags 0.45 radians behind the one before, about 0.98 on this radius and
            // so close to the 0.9 kept when steered.
            for (int i = 0; i < trailLength; ++i) place(*trail[i], t - 0.45f * static_cast<float>(i + 1));
        }
        const glm::vec3 target = *steered ? player.Position() : glm::vec3(0.0f, 0.0f, 1.5f);
        camera.SetPosition(target + glm::vec3(0.0f, 11.0f, -10.5f));
        // The view direction is fixed and meets the ground about 3.4 ahead of the target, which
        // therefore appears below the middle of the screen.
        camera.SetRotation(Engine::LookRotation(glm::vec3(0.0f, -9.5f, 12.0f)));
    });
    player.TieToLifetime(std::move(walk));
}

}  // namespace Heapfield
