#pragma once

#include <array>
#include <cstddef>

#include "engine/time/Ticks.h"

namespace Engine {

// Paces a window's frames where its swap does not. With vsync refused, or
// once frames come back much faster than the display refreshes (a driver
// that takes a swap interval and never waits, such as llvmpipe offscreen),
// each frame waits for its slot at MaxFps; where the swap waits for the
// display, frames go as it lets them and no slot is imposed, which would
// only beat against the refresh. Once capping, it stays capping. It reads no
// clock: the window run hands in its times and does the waiting.
class FrameCap {
public:
    struct Settings {
        int MaxFps;
        // The window took a swap interval (Window::SwapInterval() != 0).
        bool SwapWaitsForDisplay;
        // Hz, 0 when the display does not say (taken as 60).
        int RefreshRate;
    };
    // A swap that paces frames gives periods near the refresh; one that does
    // not is taken as such when, over this many frames, the middle period is
    // under half the refresh.
    static constexpr std::size_t ProbeFrames = 30;

    explicit FrameCap(Settings settings);

    // Called once a frame, when it is done, at `now` on the window's clock;
    // answers when the next frame may start: `now` itself when not capping.
    // A frame later than a whole slot gives up the slots it missed rather
    // than hurrying to catch them up.
    Ticks NextFrameStart(Ticks now);
    bool IsCapping() const { return _capping; }
    Ticks Period() const { return _period; }

private:
    bool SwapIsFasterThanTheDisplay() const;

    Ticks _period;
    Ticks _refreshPeriod;
    bool _capping;
    std::array<Ticks, ProbeFrames + 1> _ends{};
    std::size_t _seen = 0;
    Ticks _slot = 0;
};

}  // namespace Engine
