#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/FrameProgress.h"
#include "engine/time/Ticks.h"

namespace Heapfield {

// What a window run measured, for the "window" object of its summary: how
// many frames went to the GL and how many it finished, how far ahead of it
// the game ran, the worst and the 99th-percentile frame period of the
// frames in play (level changes left out), the same of their busy time (a
// frame's own work: logic, drawing and the wait for the frame before it,
// without the wait for its slot under a frame cap, so the headroom shows
// even where frames are paced), and the process's resident memory at the
// start of play, the middle and the end of the run. Its memory stays the same
// however long the run.
class WindowRunReport {
public:
    // Frame periods are counted in bins of 0.1 ms up to half a second;
    // longer ones only count towards the worst.
    static constexpr Engine::Ticks BinTicks = 100'000;
    static constexpr std::size_t BinCount = 5000;
    // Memory samples kept; when full every other is dropped and samples come
    // half as often.
    static constexpr std::size_t MemorySamples = 128;

    // One frame's period. A frame out of play (a level being built or taking
    // over, a pause, the background) is counted but kept out of the worst and
    // the percentile.
    // `busy` is the part of the period the frame worked.
    void AddFrame(Engine::Ticks took, Engine::Ticks busy, bool inPlay);
    // True when a memory sample is due at `now` (the window's clock): at the
    // first call, then once a second (less often on a long run).
    bool MemorySampleDue(Engine::Ticks now) const;
    // A sample of the resident bytes, none where the platform does not tell.
    void AddMemorySample(Engine::Ticks now, std::optional<std::uint64_t> residentBytes);

    double WorstFrameMs() const { return _periods.WorstMs(); }
    // The smallest bin edge that 99% of the timed frames are within; 0 with
    // none timed.
    double P99FrameMs() const { return _periods.P99Ms(); }
    double WorstBusyMs() const { return _busy.WorstMs(); }
    double P99BusyMs() const { return _busy.P99Ms(); }

    // Figures not yet known are null.
    nlohmann::ordered_json Json(const Engine::FrameProgress& gpu, int swapInterval, int capFps) const;

private:
    struct MemorySample {
        Engine::Ticks At;
        std::uint64_t Bytes;
    };
    // Times in bins: memory that does not grow with the run.
    class Histogram {
    public:
        void Add(Engine::Ticks took);
        std::int64_t Count() const { return _count; }
        double WorstMs() const;
        double P99Ms() const;

    private:
        std::array<std::uint32_t, BinCount> _bins{};
        std::int64_t _count = 0;
        Engine::Ticks _worst = 0;
    };
    Histogram _periods;
    Histogram _busy;
    std::int64_t _framesOutOfPlay = 0;
    std::vector<MemorySample> _memory;
    Engine::Ticks _memoryInterval = Engine::TicksPerSecond;
    std::optional<MemorySample> _lastMemory;
    std::uint64_t _maxBytes = 0;
};

}  // namespace Heapfield
