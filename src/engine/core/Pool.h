#pragma once
// Memory for engine objects (game objects, transforms, components). Objects of one size sit
// next to each other in large blocks instead of being scattered over the heap, so the frame's
// walk over thousands of scripts and their transforms streams through memory, and a copy of a
// prefab costs a free-list pop per object rather than a trip through malloc.
//
// Main thread only, like everything that creates objects. Under AddressSanitizer the pool steps
// aside and every object gets its own heap block, so use-after-free stays visible.
#include <cstddef>

namespace engine::ObjectPool {

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

struct Stats {
    std::size_t blocks = 0;     // large blocks taken from the heap
    std::size_t live = 0;       // objects handed out and not yet returned
};
Stats GetStats();

}  // namespace engine::ObjectPool
