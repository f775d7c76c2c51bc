// The bar over the runner while it stays in a side lane: it shows only during the stay and
// empties over MaxStay, reaching nothing as the runner dashes back.
#include "LevelFixture.h"
#include "level/StayBar.h"

namespace level_test {
namespace {

class StayBarTest : public LevelTest {
protected:
    void SetUp() override {
        OpenLevel1();
        Untouchable();
        FreezeField();
    }
    platform::Sprite& Bar() { return Part<platform::Sprite>("Personaje/StayBar"); }
    float Full() { return Only<game::StayBar>().Width; }
};

TEST_F(StayBarTest, EmptiesOverTheLongestStayAndShowsOnlyThen) {
    EXPECT_FALSE(Bar().visible()) << "in the centre lane";
    pj().RightButton();  // held
    float last = 2 * Full();
    int shown = 0;
    bool returned = false;
    for (int f = 0; f < Frames(2.0) && !returned; ++f) {
        // The bar is set from the stay as the frame begins, before the stay moves on.
        const float stayed = Get<float>(pj(), "StayTime");
        engine.Step(1);
        if (Bar().visible()) {
            ++shown;
            EXPECT_LT(Bar().size.x, last) << "emptying, frame " << f;
            EXPECT_NEAR(Bar().size.x, Full() * (1 - stayed / pj().MaxStay), 1e-4);
            last = Bar().size.x;
        }
        returned = shown > 0 && !Bar().visible();
    }
    EXPECT_TRUE(returned);
    EXPECT_NEAR(shown, Frames(pj().MaxStay), 2) << "the whole stay, no longer";
    EXPECT_LT(last, Full() * 0.05f) << "next to nothing as the runner dashes back";
}

TEST_F(StayBarTest, ALetGoEndsItAtOnce) {
    pj().RightButton();
    StepUntil([&] { return Bar().visible(); }, Frames(1.0));
    ASSERT_TRUE(Bar().visible());
    pj().SoltarDerecha();
    engine.Step(2);
    EXPECT_FALSE(Bar().visible());
}

}  // namespace
}  // namespace level_test
