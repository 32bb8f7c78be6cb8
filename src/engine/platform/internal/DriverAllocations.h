#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Engine {

// While alive, the leak checker ignores new allocations. The renderer holds
// one around its GL work: Mesa's software driver allocates from shader code
// it compiled at run time and keeps that memory to the end of the process,
// where no stack can name it. Nothing of ours is allocated inside.
class DriverAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    // User-provided, so that a scope of it is not an unused variable.
    DriverAllocations() {}
    ~DriverAllocations() {}
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace Engine
