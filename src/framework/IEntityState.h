#pragma once

#include "engine/core/IDisposable.h"

namespace Tidewren::Tools {

// One state of an EntityStateMachine: Init starts it, Dispose ends it (and
// may be called again by its owner's list).
class IEntityState : public virtual Engine::IDisposable {
public:
    virtual void Init() = 0;
};

}  // namespace Tidewren::Tools
