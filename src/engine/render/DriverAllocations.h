#pragma once
// The system's windowing and GL driver libraries keep a few allocations for the life of the
// process (D-Bus connection, driver caches) that the leak checker of sanitizer builds would
// report at exit. Calls into them that set such state up run inside this scope; our own code
// never allocates inside it.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::detail {

struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
#else
    DriverAllocations() {}  // user-provided, so a scope variable is not "unused"
#endif
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

}  // namespace engine::detail
