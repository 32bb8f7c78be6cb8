#pragma once

#include <functional>

#include "engine/core/IDisposable.h"
#include "engine/reactive/Subject.h"
#include "framework/IReadOnlyReactiveEvent.h"

namespace Tidewren::Tools {

// An event without argument or memory.
//
// Dispatch walks a snapshot taken when Invoke starts: a listener added by a
// callback is first called by the next Invoke, and one whose subscription an
// earlier callback disposed is still called by this one (the game relies on
// it: the level-completed trigger replaces the level, and the finished level's
// listeners still hear that same Invoke). A re-entrant Invoke runs its own
// complete dispatch at once.
class ReactiveTrigger final : public IReadOnlyReactiveTrigger, public virtual Engine::IDisposable {
public:
    Engine::Subscription Subscribe(std::function<void()> action) override {
        return _subject.Subscribe([action = std::move(action)](const bool&) { action(); });
    }
    void Invoke() { _subject.OnNextSnapshot(true); }

    // Releases the subscribers; later Invokes reach no one.
    void Dispose() noexcept override { _subject.Dispose(); }

private:
    Engine::Subject<bool> _subject;
};

}  // namespace Tidewren::Tools
