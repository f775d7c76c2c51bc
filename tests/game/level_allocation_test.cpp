// A warm level takes nothing from the heap frame after frame: rows spawned from their
// prototypes, the dash and creep routines from the block pool, the render pass into reused
// buffers. Counted at malloc, so every library is counted too.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "support/MallocCount.h"

namespace level_test {
namespace {

class LevelAllocations : public LevelTest {};

TEST_F(LevelAllocations, SteadyFramesAllocateNothing) {
    if (!malloc_count::Available()) GTEST_SKIP() << "a sanitizer owns malloc in this build";
    OpenLevel1();
    Untouchable();
    platform::DrawList list;
    auto frame = [&](int f) {
        // Thumbs on the screen: out and back once a second.
        if (f % 60 == 10) pj().RightButton();
        if (f % 60 == 30) pj().SoltarDerecha();
        engine.Step(1);
        platform::BuildDrawList(world(), list);
    };
    int f = 0;
    // Warm: every part started, the first stages' fields built and the engine's lists grown
    // to the level's size.
    for (; f < Frames(15); ++f) frame(f);
    long long worst = 0, total = 0;
    int worstFrame = -1;
    // Through the second stage change and into the second-45 creep, a hundred rows spawned.
    for (; f < Frames(50); ++f) {
        const long long before = malloc_count::Total();
        frame(f);
        const long long n = malloc_count::Total() - before;
        total += n;
        if (n > worst) worst = n, worstFrame = f;
    }
    EXPECT_EQ(total, 0) << "worst: " << worst << " in frame " << worstFrame;
    EXPECT_EQ(map().Dificultad, 3);
}

}  // namespace
}  // namespace level_test
