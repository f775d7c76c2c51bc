#pragma once
// Memory for what the game makes and drops while it plays: routines (coroutine frames and
// their shared states), scene objects and components, and their small lists. It comes from free
// lists of fixed-size blocks carved out of large chunks, so a row spawned or a routine started
// in the middle of play (a dash, a creep that starts one every frame) does not reach the heap
// once the pool is warm: a freed block goes back to its list and the next thing of about the
// same size reuses it. Chunks are kept for the life of the process.
#include <cstddef>
#include <new>
#include <vector>

namespace platform::block_pool {

// Blocks are multiples of this many bytes, and at most kLargest bytes; a bigger request goes
// to the heap as usual.
inline constexpr std::size_t kGrain = 16;
inline constexpr std::size_t kLargest = 2048;

void* Allocate(std::size_t bytes);
// `bytes` as given to Allocate.
void Free(void* p, std::size_t bytes) noexcept;

struct Stats {
    std::size_t chunks = 0;      // taken from the heap
    std::size_t blocksOut = 0;   // in use now
    std::size_t heapBlocks = 0;  // requests too large for the pool, ever
};
Stats GetStats();

// An allocator over the pool, for std::allocate_shared and containers.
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

// A vector whose storage comes from the pool.
template <class T>
using Vector = std::vector<T, Allocator<T>>;

}  // namespace platform::block_pool
