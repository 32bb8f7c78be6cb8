#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/reactive/ReactiveProperty.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/BaseDisposable.h"
#include "framework/EngineServices.h"
#include "framework/ReactiveTrigger.h"
#include "level/canopy/CanopyView.h"

namespace Tidewren {

// Fades the crowns that stand between the camera and the player, so that
// the player is never lost behind a tree, and brings them back once they
// no longer do. Once the level is built it finds every crown of the scene
// (CanopyView), plants of zones still closed among them, and keeps them in
// a list; then each frame it tests the lines from the camera to the
// player's middle and head against each crown's spheres, and moves each
// crown's alpha towards faded or solid at a steady rate. Nothing is
// allocated from frame to frame.
class CanopyFadePM final : public Tools::BaseDisposable {
public:
    // How see-through a crown hiding the player gets.
    static constexpr float FadedAlpha = 0.35f;
    // Seconds from solid to faded, and back.
    static constexpr float FadeSeconds = 0.25f;
    // The points of the player the camera should see, above its feet: its
    // middle and its head.
    static constexpr glm::vec3 SightPoints[] = {{0.0f, 0.9f, 0.0f}, {0.0f, 1.7f, 0.0f}};
    // Metres added to the spheres of a crown's meshes, so that a crown
    // hiding a shoulder fades too.
    static constexpr float SightMargin = 0.2f;

    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnLevelLoaded;
        Engine::IReadOnlyReactiveProperty<Engine::ObjectHandle>* PlayerTransform;
        const Tools::EngineServices* Services;
    };

    explicit CanopyFadePM(Ctx ctx);

    // The crowns found when the level was built.
    std::size_t CanopyCount() const { return _canopies.size(); }

private:
    void FindCanopies();
    bool HidesPlayer(const CanopyView& canopy, const glm::vec3& eye, const Engine::SceneObject* player) const;
    void Fade();

    Ctx _ctx;
    std::vector<Engine::ComponentHandle<CanopyView>> _canopies;
    Engine::ObjectHandle _camera;
    bool _found = false;
};

}  // namespace Tidewren
