/*
 * Gathers frame times and memory samples during a window run and turns them into the figures of
 * its summary. Frames in play go into two histograms, one for whole periods and one for busy time,
 * from which the worst and the 99th percentile are read. Memory samples go into a bounded list
 * that is thinned when full, and Json picks start, middle and end from it.
 */
#include "app/WindowRunReport.h"

#include <algorithm>
#include <cmath>

namespace Heapfield {
namespace {

double Milliseconds(Engine::Ticks ticks) { return static_cast<double>(ticks) / 1e6; }

// Rounded to a tenth: 1,600,000 bytes are 1.526 MB of 1024 * 1024 bytes and give 1.5.
nlohmann::ordered_json Megabytes(std::optional<std::uint64_t> bytes) {
    if (!bytes) return nullptr;
    return std::round(static_cast<double>(*bytes) / (1024.0 * 1024.0) * 10.0) / 10.0;
}

double Rounded(double milliseconds) { return std::round(milliseconds * 100.0) / 100.0; }

}  // namespace

void WindowRunReport::AddFrame(Engine::Ticks took, Engine::Ticks busy, bool inPlay) {
    if (!inPlay) {
        ++_framesOutOfPlay;
        return;
    }
    _periods.Add(took);
    _busy.Add(busy);
}

// A time of 16,650,000 ticks falls in bin 166, and a negative one in bin 0. A time of 500 ms or
// more gets no bin but still raises the count, which P99Ms relies on.
void WindowRunReport::Histogram::Add(Engine::Ticks took) {
    ++_count;
    _worst = std::max(_worst, took);
    const auto bin = static_cast<std::size_t>(std::max<Engine::Ticks>(took, 0) / BinTicks);
    if (bin < BinCount) ++_bins[bin];
}

double WindowRunReport::Histogram::WorstMs() const { return Milliseconds(_worst); }

double WindowRunReport::Histogram::P99Ms() const {
    if (_count == 0) return 0.0;
    // The frames that 99% means, rounded up: of 100 frames the 99 shortest.
    const auto wanted = (_count * 99 + 99) / 100;
    std::int64_t within = 0;
    for (std::size_t bin = 0; bin < BinCount; ++bin) {
        within += _bins[bin];
        // The upper edge of the bin is given, so bin 166 reads as 16.7 ms, and the result can lie
        // slightly above WorstMs.
        if (within >= wanted) return Milliseconds(static_cast<Engine::Ticks>(bin + 1) * BinTicks);
    }
    // Reached when more than 1% of the times were too long for a bin.
    return WorstMs();
}

bool WindowRunReport::MemorySampleDue(Engine::Ticks now) const {
    return !_lastMemory || now - _lastMemory->At >= _memoryInterval;
}

void WindowRunReport::AddMemorySample(Engine::Ticks now, std::optional<std::uint64_t> residentBytes) {
    // _lastMemory stays as it was, so MemorySampleDue does not count this call as a sample.
    if (!residentBytes) return;
    const MemorySample sample{now, *residentBytes};
    _lastMemory = sample;
    _maxBytes = std::max(_maxBytes, sample.Bytes);
    // At 128 samples, 64 are kept and the new one makes 65, while the interval goes from one
    // second to two. The maximum is held apart, so a dropped peak still counts.
    if (_memory.size() == MemorySamples) {
        // Every other sample goes; the first, the start of play, stays.
        std::vector<MemorySample> kept;
        kept.reserve(MemorySamples);
        for (std::size_t i = 0; i < _memory.size(); i += 2) kept.push_back(_memory[i]);
        _memory.swap(kept);
        _memoryInterval *= 2;
    }
    _memory.push_back(sample);
}

nlohmann::ordered_json WindowRunReport::Json(const Engine::FrameProgress& gpu, int swapInterval, int capFps) const {
    std::optional<std::uint64_t> start, middle, end, max;
    if (!_memory.empty()) {
        start = _memory.front().Bytes;
        end = _memory.back().Bytes;
        max = _maxBytes;
        // The middle is halfway in time, not in the list: with samples at 0, 10, 20 and 21 s it is
        // 10.5 s, and the one at 10 s is taken.
        const Engine::Ticks halfway = _memory.front().At + (_memory.back().At - _memory.front().At) / 2;
        const auto nearest = std::min_element(_memory.begin(), _memory.end(), [halfway](const auto& a, const auto& b) {
            return std::llabs(a.At - halfway) < std::llabs(b.At - halfway);
        });
        middle = nearest->Bytes;
    }
    nlohmann::ordered_json json;
    json["framesSubmitted"] = gpu.Submitted;
    json["framesPresented"] = gpu.Finished;
    json["maxFramesInFlight"] = gpu.MaxInFlight;
    json["swapInterval"] = swapInterval;
    json["capFps"] = capFps;
    json["framesTimed"] = _periods.Count();
    json["framesOutOfPlay"] = _framesOutOfPlay;
    json["worstFrameMs"] = Rounded(WorstFrameMs());
    json["p99FrameMs"] = Rounded(P99FrameMs());
    json["worstBusyMs"] = Rounded(WorstBusyMs());
    json["p99BusyMs"] = Rounded(P99BusyMs());
    json["rssStartMB"] = Megabytes(start);
    json["rssMiddleMB"] = Megabytes(middle);
    json["rssEndMB"] = Megabytes(end);
    json["rssMaxMB"] = Megabytes(max);
    return json;
}

}  // namespace Heapfield
