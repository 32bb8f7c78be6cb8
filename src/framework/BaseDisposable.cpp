/*
 * Keeps registered items in one list and ends them with their owner. Dispose walks the list,
 * ReleaseChild empties a single slot early, and RunAsync registers its task scope as an ordinary
 * item, so running tasks share that fate.
 */
#include "framework/BaseDisposable.h"

namespace Tidewren::Tools {

BaseDisposable::~BaseDisposable() = default;

void BaseDisposable::Register(std::unique_ptr<Engine::IDisposable> item) {
    if (!_disposables) _disposables = std::make_unique<std::vector<std::unique_ptr<Engine::IDisposable>>>();
    Engine::IDisposable* raw = item.get();
    _disposables->push_back(std::move(item));
    if (_isDisposed && raw != nullptr) raw->Dispose();
}

void BaseDisposable::Dispose() {
    if (_isDisposed || _disposing) return;
    _disposing = true;
    // Clears the flag on a throw as well, otherwise a later Dispose would return at once.
    struct ClearFlag {
        bool& Flag;
        ~ClearFlag() { Flag = false; }
    } clear{_disposing};

    if (_disposables) {
        // By index: items may register further items while being disposed.
        for (std::size_t i = 0; i < _disposables->size(); ++i) {
            if (Engine::IDisposable* item = (*_disposables)[i].get()) item->Dispose();
        }
    }
    // Set only after the walk, so Register leaves items added meanwhile to the loop instead of
    // disposing them itself.
    _isDisposed = true;
    _lifetime.reset();
    OnDispose();
}

bool BaseDisposable::ReleaseChild(Engine::IDisposable* child, Engine::Scheduler& scheduler) {
    if (!_disposables || child == nullptr) return false;
    for (auto& slot : *_disposables) {
        if (slot.get() != child) continue;
        // Emptying the slot first means a nested release of the same child finds nothing.
        std::unique_ptr<Engine::IDisposable> owned = std::move(slot);
        struct HandOver {
            std::unique_ptr<Engine::IDisposable>& Item;
            Engine::Scheduler& Loop;
            ~HandOver() { Loop.DeleteAtEndOfFrame(std::move(Item)); }
        } handOver{owned, scheduler};
        owned->Dispose();
        return true;
    }
    return false;
}

void BaseDisposable::RunAsync(Engine::Task<void> task, Engine::ILog& log) {
    if (_tasks == nullptr) _tasks = AddForDisposal<Engine::TaskScope>(log);
    _tasks->Run(std::move(task));
}

}  // namespace Tidewren::Tools
