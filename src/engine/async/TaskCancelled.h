#pragma once

#include <exception>

namespace Engine {

// Unwinds a coroutine whose owner was disposed (or whose task was abandoned
// while it ran). It never reaches an awaiting caller: the cancelled task
// completes with the default value of its result.
class TaskCancelled final : public std::exception {
public:
    const char* what() const noexcept override { return "task cancelled"; }
};

}  // namespace Engine
