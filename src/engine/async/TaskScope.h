#pragma once

#include <vector>

#include "engine/async/Task.h"
#include "engine/core/IDisposable.h"
#include "engine/core/ILog.h"

namespace Engine {

// Holds fire-and-forget coroutines for an owner. An exception a task does not
// handle is logged when it ends (nothing terminates). Dispose destroys every
// unfinished task's frames, so nothing suspended outlives the owner; one that
// is running at that moment is abandoned and stops at its next co_await.
class TaskScope final : public IDisposable {
public:
    explicit TaskScope(ILog& log) : _log(log) {}
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;
    ~TaskScope() override { Dispose(); }

    void Run(Task<void> task) {
        task.LogUnhandledTo(_log);
        if (task.IsDone()) return;
        if (_disposed) return;  // the task goes with this call
        std::erase_if(_tasks, [](const Task<void>& t) { return t.IsDone(); });
        _tasks.push_back(std::move(task));
    }

    void Dispose() noexcept override {
        _disposed = true;
        // Moved out first: destroying a frame may run code that reaches this scope.
        std::vector<Task<void>> tasks = std::move(_tasks);
        _tasks.clear();
        tasks.clear();
    }

    std::size_t PendingCount() const {
        std::size_t count = 0;
        for (const auto& task : _tasks) count += task.IsDone() ? 0 : 1;
        return count;
    }

private:
    ILog& _log;
    std::vector<Task<void>> _tasks;
    bool _disposed = false;
};

}  // namespace Engine
