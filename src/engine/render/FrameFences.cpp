#include "engine/render/internal/FrameFences.h"

#include <algorithm>

namespace Engine {
namespace {

// One wait's bound; a wait that runs out is repeated, since a frame the GL
// has not finished cannot be given up on.
constexpr GLuint64 WaitStepNs = 100'000'000;

}  // namespace

FrameFences::~FrameFences() {
    for (GLsync fence : _pending) _gl.DeleteSync(fence);
}

void FrameFences::EndFrame(int maxUnfinished) {
    ++_progress.Submitted;
    if (GLsync fence = _gl.FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0); fence != nullptr) {
        _pending.push_back(fence);
    } else {
        // No fence to be had: the frame is known finished only by waiting for it.
        _gl.Finish();
        while (!_pending.empty()) RetireOldest();
        ++_progress.Finished;
    }
    RetireSignalled();
    _progress.InFlight = static_cast<int>(_pending.size());
    _progress.MaxInFlight = std::max(_progress.MaxInFlight, _progress.InFlight);
    while (static_cast<int>(_pending.size()) > std::max(maxUnfinished, 0)) RetireOldest();
}

void FrameFences::RetireSignalled() {
    while (!_pending.empty()) {
        const GLenum state = _gl.ClientWaitSync(_pending.front(), 0, 0);
        if (state == GL_TIMEOUT_EXPIRED) return;
        _gl.DeleteSync(_pending.front());
        _pending.pop_front();
        ++_progress.Finished;
    }
}

void FrameFences::RetireOldest() {
    GLsync fence = _pending.front();
    // The flush makes sure the fence itself reaches the GL, which a swap to
    // an offscreen surface does not do.
    while (_gl.ClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, WaitStepNs) == GL_TIMEOUT_EXPIRED) {
    }
    _gl.DeleteSync(fence);
    _pending.pop_front();
    ++_progress.Finished;
}

}  // namespace Engine
