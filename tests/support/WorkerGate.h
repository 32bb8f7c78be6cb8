#pragma once

#include <latch>

#include "engine/async/Worker.h"

namespace Testing {

// Holds the serial worker with a job that waits until the test releases it:
// the jobs queued behind it stay on the worker, as behind a slow disk, for
// exactly as long as the test wants and no longer. Released at the latest
// when it goes, so that a failed test never leaves the worker stuck; it must
// go before the worker.
class WorkerGate {
public:
    explicit WorkerGate(Engine::Worker& worker) {
        worker.Enqueue([this] { _open.wait(); });
    }
    ~WorkerGate() { Release(); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    void Release() {
        if (_released) return;
        _released = true;
        _open.count_down();
    }

private:
    std::latch _open{1};
    bool _released = false;
};

}  // namespace Testing
