#pragma once
// Memory for routines. Starting a routine needs a coroutine frame and a small shared state;
// both come from free lists of fixed-size blocks carved out of large chunks, so a routine
// started in the middle of play (a dash, a creep that starts one every frame) does not reach
// the heap once the pool holds a chunk. Freed blocks go back to their list and are reused by
// the next routine of about the same size. Chunks are kept for the life of the process.
#include <cstddef>
#include <new>

namespace platform::routine_memory {

// Blocks are multiples of this many bytes, and at most kLargest bytes; a bigger request goes
// to the heap as usual.
inline constexpr std::size_t kGrain = 16;
inline constexpr std::size_t kLargest = 1024;

void* Allocate(std::size_t bytes);
// `bytes` as given to Allocate.
void Free(void* p, std::size_t bytes) noexcept;

struct Stats {
    std::size_t chunks = 0;      // taken from the heap
    std::size_t blocksOut = 0;   // in use now
    std::size_t heapBlocks = 0;  // requests too large for the pool, ever
};
Stats GetStats();

// An allocator over the pool, for std::allocate_shared.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform::routine_memory
