/*
 * Works out when the next frame may start from the times handed in. Until it caps, it records
 * frame ends and compares their middle spacing with the refresh; from then on it hands out slots
 * one period apart.
 */
#include "engine/platform/FrameCap.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {
namespace {

constexpr int UnknownRefreshRate = 60;

}  // namespace

FrameCap::FrameCap(Settings settings)
    : _period(settings.MaxFps > 0 ? TicksPerSecond / settings.MaxFps : 0),
      _refreshPeriod(TicksPerSecond / (settings.RefreshRate > 0 ? settings.RefreshRate : UnknownRefreshRate)),
      _capping(!settings.SwapWaitsForDisplay) {
    if (settings.MaxFps <= 0) throw std::invalid_argument("a frame cap needs a positive frame rate");
}

Ticks FrameCap::NextFrameStart(Ticks now) {
    if (!_capping) {
        _ends[_seen % _ends.size()] = now;
        ++_seen;
        if (!SwapIsFasterThanTheDisplay()) return now;
        _capping = true;
        _slot = now;
    }
    _slot += _period;
    // With a period of 10 and the slot at 100, a frame done at 125 moves the slot to 110; as 120
    // is already past, the slot restarts at 125.
    if (_slot + _period < now) _slot = now;
    return std::max(_slot, now);
}

bool FrameCap::SwapIsFasterThanTheDisplay() const {
    if (_seen < _ends.size()) return false;
    std::array<Ticks, ProbeFrames> periods{};
    const std::size_t newest = (_seen - 1) % _ends.size();
    for (std::size_t i = 0; i < ProbeFrames; ++i) {
        // Adding the size first keeps the unsigned subtraction from wrapping below zero.
        const std::size_t later = (newest + _ends.size() - i) % _ends.size();
        const std::size_t earlier = (later + _ends.size() - 1) % _ends.size();
        periods[i] = _ends[later] - _ends[earlier];
    }
    std::nth_element(periods.begin(), periods.begin() + ProbeFrames / 2, periods.end());
    return periods[ProbeFrames / 2] * 2 < _refreshPeriod;
}

}  // namespace Engine
