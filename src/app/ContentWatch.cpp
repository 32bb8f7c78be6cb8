/*
 * Runs stamps and checks on the worker and brings their outcome back to the main thread. Update
 * starts a look, the worker fills an Outcome, and a posted function hands that to Receive, which
 * alone changes the known stamp, the faults and the count. The worker works on copies and never
 * touches the watch, so those members need no lock. _looking keeps a second look from starting
 * before the first is received.
 */
#include "app/ContentWatch.h"

#include <exception>

namespace Heapfield {

struct ContentWatch::Outcome {
    std::optional<std::uint64_t> Stamp;
    // Set when the stamp was new and the check ran: one of the three.
    std::optional<CheckedContent> Passed;
    std::optional<std::vector<std::string>> Faults;
    std::exception_ptr Error;
};

ContentWatch::ContentWatch(Engine::Worker& worker, ContentWatchSources sources,
                           std::function<void(CheckedContent)> onPassed)
    : _worker(worker),
      _sources(std::move(sources)),
      _onPassed(std::move(onPassed)),
      _knownStamp(_sources.Stamp()),
      _self(std::make_shared<ContentWatch*>(this)) {}

void ContentWatch::Update(Engine::Ticks realTime) {
    if (_looking || (_lastLook && realTime - *_lastLook < LookTicks))
        return;
    _lastLook = realTime;
    _looking = true;
    Engine::Scheduler* mainThread = &_worker.MainThread();
    // The watch may be gone before this runs, so everything is captured by value and the weak
    // pointer is locked only on the main thread.
    _worker.Enqueue([sources = _sources, known = _knownStamp, self = std::weak_ptr(_self), mainThread] {
        auto outcome = std::make_shared<Outcome>();
        // Stamped before the check: a file saved while the check reads leaves an older stamp
        // behind, and the next look finds the change.
        outcome->Stamp = sources.Stamp();
        if (outcome->Stamp && outcome->Stamp != known) {
            try {
                outcome->Passed.emplace(sources.Check());
            } catch (const ContentRefused& refused) {
                outcome->Faults = refused.Lines();
            } catch (...) {
                outcome->Error = std::current_exception();
            }
        }
        mainThread->Post([self, outcome] {
            if (const auto watch = self.lock())
                (*watch)->Receive(*outcome);
        });
    });
}

void ContentWatch::Receive(Outcome& outcome) {
    // Cleared before anything can return or throw, or else no further look would start.
    _looking = false;
    if (!outcome.Stamp || outcome.Stamp == _knownStamp)
        return;
    // Seen, whatever the check made of it: the same files are not checked twice.
    _knownStamp = outcome.Stamp;
    ++_checksDone;
    if (outcome.Error)
        std::rethrow_exception(outcome.Error);
    if (outcome.Faults) {
        _faults = *outcome.Faults;
        return;
    }
    // The faults go and the stamp is known before the callback runs, so the watch is already up to
    // date whatever the callback does.
    _faults.clear();
    _onPassed(std::move(*outcome.Passed));
}

}  // namespace Heapfield
