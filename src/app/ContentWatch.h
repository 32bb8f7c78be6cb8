#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CheckedContent.h"
#include "engine/async/Worker.h"
#include "engine/time/Ticks.h"

namespace Heapfield {

// How a watch looks at the content folder and checks it. Both run on the
// worker thread, one at a time, and must own what they read.
struct ContentWatchSources {
    // A stamp that changes whenever a file of the folder does
    // (StampContentFolder); nullopt when the folder cannot be looked at now.
    std::function<std::optional<std::uint64_t>()> Stamp;
    // The full check of the folder; throws ContentRefused with its faults.
    std::function<CheckedContent()> Check;
};

// Watches a content folder for changes while the game runs. Every LookTicks
// of real time, and never while a look is under way, the worker stamps the
// folder; when the stamp differs from the last one seen, the worker checks
// the whole folder and the outcome comes back on a later frame: content
// that passed goes to `onPassed`, the faults of content that did not stay
// in Faults() until a later check passes. A frame never waits for a look.
// Anything else the check throws (a fault in the code) is rethrown on the
// main thread, where the loop's guard logs it; the watch goes on.
class ContentWatch {
public:
    static constexpr Engine::Ticks LookTicks = Engine::TicksPerSecond / 4;

    // Stamps the folder once, on this thread: what the running game was made
    // from is the content the watch starts from.
    ContentWatch(Engine::Worker& worker, ContentWatchSources sources,
                 std::function<void(CheckedContent)> onPassed);
    ContentWatch(const ContentWatch&) = delete;
    ContentWatch& operator=(const ContentWatch&) = delete;

    // Once a frame, with the real time since start.
    void Update(Engine::Ticks realTime);

    // The fault lines of the latest check, or none once a check passed.
    const std::vector<std::string>& Faults() const { return _faults; }
    // How many full checks have come back, passed or not.
    std::size_t ChecksDone() const { return _checksDone; }

private:
    struct Outcome;
    void Receive(Outcome& outcome);

    Engine::Worker& _worker;
    ContentWatchSources _sources;
    std::function<void(CheckedContent)> _onPassed;
    std::optional<std::uint64_t> _knownStamp;
    std::optional<Engine::Ticks> _lastLook;
    bool _looking = false;
    std::vector<std::string> _faults;
    std::size_t _checksDone = 0;
    // Expires with the watch: an outcome that comes back later is dropped.
    std::shared_ptr<ContentWatch*> _self;
};

}  // namespace Heapfield
