#pragma once

#include <deque>

#include "engine/render/FrameProgress.h"
#include "engine/render/internal/GlFunctions.h"

namespace Engine {

// A GL fence behind every frame handed over, so the game can tell which
// frames the GL has finished and hold back before it queues more: a driver
// whose swap neither waits nor throttles (llvmpipe offscreen) would otherwise
// take every frame the game makes and keep them all in memory. Needs the
// context current whenever it is called, and when it is destroyed.
class FrameFences {
public:
    explicit FrameFences(const Gl::Functions& gl) : _gl(gl) {}
    ~FrameFences();
    FrameFences(const FrameFences&) = delete;
    FrameFences& operator=(const FrameFences&) = delete;

    // Fences the frame just submitted, then blocks until no more than
    // `maxUnfinished` fenced frames are still being drawn.
    void EndFrame(int maxUnfinished);
    const FrameProgress& Progress() const { return _progress; }

private:
    // Retires the oldest fences that have signalled, without waiting.
    void RetireSignalled();
    // Blocks until the oldest fence signals (or the GL reports it cannot
    // wait on it), then retires it.
    void RetireOldest();

    const Gl::Functions& _gl;
    std::deque<GLsync> _pending;
    FrameProgress _progress;
};

}  // namespace Engine
