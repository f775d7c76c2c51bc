/*
 * Replaces the global allocation operators with malloc and free, and adds to a process-wide count
 * while at least one CountAllocations object is alive. The constructor zeroes the count and then
 * arms it, so a nested object restarts the outer one's tally.
 */
#include "support/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<int> gArmed{0};
std::atomic<long> gCount{0};
}  // namespace

void* operator new(std::size_t n) {
    if (gArmed.load(std::memory_order_relaxed) > 0) gCount.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhaustion and throw, so a zero-byte
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    // Forwarding leaves the counting to the single form, so an array counts once.
    return operator new(n);
}
// Replaced too, or its blocks (std::stable_sort's buffer) would come from the default and be
// freed by ours.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (gArmed.load(std::memory_order_relaxed) > 0) gCount.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace test_support {

CountAllocations::CountAllocations() {
    gCount = 0;
    ++gArmed;
}
CountAllocations::~CountAllocations() {
    --gArmed;
}
long CountAllocations::count() const {
    return gCount.load();
}

}  // namespace test_support
