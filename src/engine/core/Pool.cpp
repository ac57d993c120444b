/*
 * Serves small objects from free lists, one per 16-byte size class, and carves new slots from 64
 * KiB blocks when a list is empty. Sizes of zero or above 2048 bytes go to the heap. Free finds
 * the list from the size it is given, so that size must fall in the same class as the one passed
 * to Allocate. With LONGSHOT_POOL_OFF defined, both calls use the heap and the counters stay at
 * zero.
 */
#include "engine/core/Pool.h"

#include <array>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define LONGSHOT_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LONGSHOT_POOL_OFF 1
#endif
#endif

namespace engine::ObjectPool {
namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kLargest = 2048;          // bigger objects go to the heap directly
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kBlockBytes = 64 * 1024;

// Lives in the first bytes of a freed slot, so the list needs no memory of its own.
struct FreeNode {
    FreeNode* next;
};

struct SizeClass {
    FreeNode* free = nullptr;
    char* cursor = nullptr;  // unused tail of the newest block
    char* end = nullptr;
};

struct State {
    std::array<SizeClass, kClasses> classes{};
    std::vector<void*> blocks;
    std::size_t live = 0;
    // Blocks are never given back: the game's object count rises and falls around a steady
    // level, and a process exit returns everything at once.
};

State& state() {
    // Never deleted, so a Free that runs from a static destructor at exit still finds its lists.
    static State* s = new State();
    return *s;
}

// Sizes 1 to 16 give class 0, 17 gives 32 / 16 - 1 = 1 and 2048 gives 127. Zero would wrap around,
// so callers sort it out first.
[[maybe_unused]] std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Allocate(std::size_t size) {
#ifdef LONGSHOT_POOL_OFF
    return ::operator new(size);
#else
    if (size == 0 || size > kLargest) return ::operator new(size);
    State& s = state();
    SizeClass& c = s.classes[ClassOf(size)];
    ++s.live;
    if (FreeNode* n = c.free) {
        c.free = n->next;
        return n;
    }
    const std::size_t slot = (ClassOf(size) + 1) * kGranule;
    // A tail too short for one slot is abandoned: 48-byte slots fit 1365 times and leave 16 bytes
    // of the block unused.
    if (c.cursor + slot > c.end || !c.cursor) {
        auto* block = static_cast<char*>(::operator new(kBlockBytes, std::align_val_t{kGranule}));
        s.blocks.push_back(block);
        c.cursor = block;
        c.end = block + kBlockBytes;
    }
    void* p = c.cursor;
    c.cursor += slot;
    return p;
#endif
}

void Free(void* p, std::size_t size) noexcept {
#ifdef LONGSHOT_POOL_OFF
    ::operator delete(p, size);
#else
    if (!p) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(p, size);
        return;
    }
    State& s = state();
    SizeClass& c = s.classes[ClassOf(size)];
    auto* n = static_cast<FreeNode*>(p);
    n->next = c.free;
    c.free = n;
    --s.live;
#endif
}

Stats GetStats() {
    Stats st;
    st.blocks = state().blocks.size();
    st.live = state().live;
    return st;
}

}  // namespace engine::ObjectPool
