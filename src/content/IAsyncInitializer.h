#pragma once

#include "engine/async/Task.h"

namespace Tidewren {

// An entity built asynchronously (its template loaded, its view created);
// the level awaits each in turn.
class IAsyncInitializer {
public:
    virtual ~IAsyncInitializer() = default;
    virtual Engine::Task<void> InitializeAsync() = 0;
};

}  // namespace Tidewren
