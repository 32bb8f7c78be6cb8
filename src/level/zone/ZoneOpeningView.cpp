/*
 * Prepares the burst when the context is set, then on the opened trigger flattens the contents,
 * tweens their height back and throws the pieces. Without a tween runner it returns before
 * flattening anything, so the contents keep their full height.
 */
#include "level/zone/ZoneOpeningView.h"

#include <array>

#include "engine/scene/SceneObject.h"
#include "level/effects/PieceBurst.h"

namespace Tidewren {

namespace {

constexpr std::array<Engine::Rgb, 6> ConfettiColors{{{255, 202, 40},
                                                      {239, 83, 80},
                                                      {66, 165, 245},
                                                      {102, 187, 106},
                                                      {236, 64, 122},
                                                      {255, 255, 255}}};

}  // namespace

void ZoneOpeningView::SetCtx(const Ctx& ctx) {
    _ctx = ctx;
    // The callback captures this component by raw pointer, so the subscription is tied to its
    // object's lifetime.
    Object().TieToLifetime(_ctx.OnOpened->Subscribe([this] { PlayOpening(); }));
    const PieceBurstSettings burst{.Pieces = 36,
                                   .Height = 6.0f,
                                   .Reach = 6.0f,
                                   .Seconds = BurstSeconds,
                                   .PieceSize = 0.42f,
                                   .Colors = ConfettiColors};
    _burst = PieceBurst(Object(), {0.0f, 0.3f, 0.0f}, burst);
}

void ZoneOpeningView::PlayOpening() {
    Engine::TweenRunner* tweens = _ctx.Services != nullptr ? _ctx.Services->Tweens : nullptr;
    if (tweens == nullptr) return;
    Engine::SceneObject* contents = _ctx.Contents.Get();
    // Springing the root would squash the ground and the burst with it.
    if (contents != nullptr && contents != &Object()) {
        // Read before flattening, because it is the tween's target: a height of 2 drops to 0.1 and
        // grows back to 2 in 0.35 seconds, with OutBack passing 2 briefly before settling.
        const float height = contents->LocalScale().y;
        glm::vec3 flat = contents->LocalScale();
        flat.y = height * StartHeight;
        contents->SetLocalScale(flat);
        tweens->ScaleY(*contents, height, SpringSeconds).SetEase(Engine::Ease::OutBack);
    }
    _burst.Throw(*tweens);
}

}  // namespace Tidewren
