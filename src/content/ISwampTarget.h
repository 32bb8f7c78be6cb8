#pragma once

namespace Tidewren {

// A heap or plant the swamper works on.
class ISwampTarget {
public:
    virtual ~ISwampTarget() = default;
    // Burst and not grown back yet: the swamper passes it by.
    virtual bool Swamped() const = 0;
    virtual void ApplySwamp() = 0;
};

}  // namespace Tidewren
