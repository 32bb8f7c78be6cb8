#pragma once

#include "framework/BaseDisposable.h"
#include "framework/IEntityState.h"

namespace Tidewren::Tools {

// A one-slot state machine. The owner registers each new state with its own
// AddForDisposal before passing it here, so every state ever created is
// disposed (again) when the owner goes.
class EntityStateMachine : public BaseDisposable {
public:
    // Disposes the current state, then stores and starts `state`. Null only
    // ends the current one (which stays referenced as current).
    void SetState(IEntityState* state) {
        if (_currentState != nullptr) _currentState->Dispose();
        if (state == nullptr) return;
        _currentState = state;
        _currentState->Init();
    }

    IEntityState* CurrentState() const { return _currentState; }

private:
    IEntityState* _currentState = nullptr;
};

}  // namespace Tidewren::Tools
