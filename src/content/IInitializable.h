#pragma once

namespace Tidewren {

// A second, synchronous pass that runs once every part of the level exists.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

}  // namespace Tidewren
