#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/ObjectHandle.h"
#include "framework/EngineServices.h"
#include "framework/IReadOnlyReactiveEvent.h"
#include "level/effects/PieceBurst.h"

namespace Tidewren {

// Beside a zone's view, on its root: the fanfare of the zone opening in
// play. Its contents spring up from the ground with a short overshoot and a
// burst of pieces goes up from its middle. The contents are stretched on the
// height only: physics and every rule read positions on the ground plane,
// which stay where they are throughout. A zone open from the start plays
// nothing.
class ZoneOpeningView final : public Engine::Component {
public:
    struct Ctx {
        Tools::IReadOnlyReactiveTrigger* OnOpened;
        // The object the zone's contents stand under; the zone's own root
        // (a template without one) springs nothing.
        Engine::ObjectHandle Contents;
        // Without Tweens the zone just opens.
        const Tools::EngineServices* Services;
    };

    // The contents' height at the start of the spring, as a share of their own.
    static constexpr float StartHeight = 0.05f;
    static constexpr double SpringSeconds = 0.35;
    static constexpr double BurstSeconds = 1.6;

    void SetCtx(const Ctx& ctx);

private:
    void PlayOpening();

    Ctx _ctx{};
    // Made with the zone, so that its opening makes no object.
    PieceBurst _burst;
};

}  // namespace Tidewren
