#include "level/camera/CameraPM.h"

namespace Tidewren {

CameraPM::CameraPM(Ctx ctx) : _ctx(ctx) {
    AddForDisposal(_ctx.PlayerTransform->Subscribe([this](const Engine::ObjectHandle& player) { SetTarget(player); }));
}

}  // namespace Tidewren
