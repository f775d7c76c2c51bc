// A steady-state step must not allocate: the tracker runs every frame on a phone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "TrackerScene.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

// These replace the global allocator for the whole test program; GCC cannot tell that the
// replacement delete frees what the replacement new took from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace physics_test;

TEST(TrackerAllocation, SteadyStepsAllocateNothing) {
    // A field's worth: rows of three lanes scrolling down and wrapping to the top by a jump,
    // a character dashing between lanes, a few triggers.
    TrackerScene s;
    for (std::uint64_t i = 0; i < 120; ++i)
        s.Add(i + 1, {static_cast<float>(i % 3) * 3 - 3, static_cast<float>(i / 3) * 0.9f},
              {2.5f, 0.5f}, i % 10 == 0);
    s.Add(500, {0, 0}, {1, 1});
    auto frame = [&](int f) {
        for (auto& c : s.list()) {
            if (c.id == 500) {
                c.now.centre.x = f % 20 < 10 ? 0.0f : 3.0f;
            } else if (c.id % 6 != 0) {
                c.now.centre.y -= 0.4f;
                if (c.now.centre.y < -10) {
                    c.now.centre.y += 36;
                    c.teleported = true;
                }
            }
        }
        return s.StepInPlace().size();
    };
    std::size_t events = 0;
    // Warm up until the buffers have seen the largest frames of the cycle.
    for (int f = 0; f < 200; ++f) events += frame(f);
    counting = true;
    for (int f = 200; f < 400; ++f) events += frame(f);
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(events, 0u);
}

}  // namespace
