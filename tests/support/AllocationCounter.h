#pragma once

#include <cstddef>

namespace Testing {

// Counts the global operator new calls made by this thread while alive.
// Scopes do not nest.
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;
};

}  // namespace Testing
