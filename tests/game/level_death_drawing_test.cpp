// The death screen as the desktop window draws it. Under its dim only the level's border keeps
// changing colour, so the window draws each frame again only about the border, over the picture
// before (Damage.h); what it shows must be what drawing every frame whole shows, pixel for pixel,
// and the retry must bring the live level back whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "level/Reset.h"
#include "platform/render/RenderPass.h"
#include "platform/sdl/SdlWindow.h"
#include "support/WindowPixels.h"

namespace level_test {
namespace {

platform::WindowOptions Hidden() {
    platform::WindowOptions o;
    o.hidden = true;
    o.vsync = false;
    return o;
}

class DeathScreenDrawing : public LevelTest, public ::testing::WithParamInterface<int> {
public:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

    // A frame of the game, shown by `window` as the desktop loop shows it and by `whole_`
    // drawn whole; false (and a failure) where the two differ.
    bool Frame() {
        engine.Step(1);
        platform::BuildDrawList(world(), window_.NextList());
        window_.PresentNext();
        platform::BuildDrawList(world(), reference_);
        whole_.Present(reference_);
        const bool same = test_support::Shown(window_) == test_support::Shown(whole_);
        EXPECT_TRUE(same) << "frame " << frames_;
        ++frames_;
        return same;
    }

protected:
    void SetUp() override {
        for (int level = 1; level <= 4; ++level) SetPref(LevelKey(level, LevelSuffix::Unlocked), 1);
        SetPref("Tutorial", 1);
        OpenLevel("Nivel " + std::to_string(GetParam()));
        window_.SetTargetFps(0);
        whole_.SetTargetFps(0);
    }

    platform::SdlWindow window_{Hidden()}, whole_{Hidden()};
    platform::DrawList reference_;
    int frames_ = 0;
};

TEST_P(DeathScreenDrawing, IsDrawnAboutItsBorderWithTheWholeFramesPixelsAndTheRetryDrawsTheLevel) {
    Untouchable();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Frame());
    engine.Step(Frames(2));
    TouchCharacter();
    ASSERT_GE(StepUntil([&] { return Param("Canvas/DeathScreen", "Death"); }, Frames(10)), 0);
    engine.Step(Frames(1.5));  // the death screen's entrance is over

    const long before = window_.framesDrawnInPart();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame());
    // All of them but the first (and, with a GPU, the few before a run starts).
    EXPECT_GE(window_.framesDrawnInPart() - before, 24);

    Part<game::Reset>("Canvas/DeathScreen/Panel/RetryButton").Resetear();
    Untouchable();
    for (int i = 0; i < Frames(1.5); ++i) ASSERT_TRUE(Frame());  // the screen goes, play resumes
    const long retried = window_.framesDrawnInPart();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(Frame());
    EXPECT_EQ(window_.framesDrawnInPart(), retried);  // the rows run: every frame drawn whole
    EXPECT_LT(window_.framesKept(), 30);
}

INSTANTIATE_TEST_SUITE_P(Levels, DeathScreenDrawing, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace level_test
