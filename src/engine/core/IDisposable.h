#pragma once

namespace Engine {

// Something that holds resources or a registration and can end it. Dispose is
// safe to call more than once; implementations in the engine never throw from it.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Engine
