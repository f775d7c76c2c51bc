// A steady-state step must not allocate: the tracker runs every frame on a phone.
#include <gtest/gtest.h>

#include "TrackerScene.h"
#include "support/AllocCounter.h"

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
    long allocated = 0;
    {
        test_support::CountAllocations allocations;
        for (int f = 200; f < 400; ++f) events += frame(f);
        allocated = allocations.count();
    }
    EXPECT_EQ(allocated, 0);
    EXPECT_GT(events, 0u);
}

}  // namespace
