#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/AssetHandle.h"
#include "engine/core/ILog.h"

namespace Engine {

// What both loaders share: the count of live handles, and completing an
// operation on the main thread exactly once.
class LoadTracker {
public:
    explicit LoadTracker(ILog& log) : _state(std::make_shared<State>(State{&log, 0})) {}

    // A new pending operation whose release is counted here.
    std::shared_ptr<AssetLoadOperation> Start(std::string reference, std::type_index type);

    // Finishes `operation` and runs its continuation. A released operation is
    // dropped (its asset goes at once). A failure is logged as a warning.
    static void Complete(AssetLoadOperation& operation, std::shared_ptr<const void> asset, std::string error,
                         ILog& log);

    std::size_t LiveHandles() const { return _state->Live; }
    ILog& Log() const { return *_state->Log; }

private:
    struct State {
        ILog* Log;
        std::size_t Live;
    };
    std::shared_ptr<State> _state;
};

}  // namespace Engine
