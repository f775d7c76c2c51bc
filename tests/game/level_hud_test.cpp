// The level's heads-up display (clock, pause button, banners) stands above the field: whatever
// the field shows under it, the player sees the same clock plate, pause button and banners, and
// two banners shown together each draw whole, one over the other.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "LevelFixture.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/OffscreenRenderer.h"
#include "platform/ui/Image.h"

namespace {

using namespace level_test;

constexpr int kWidth = 360, kHeight = 640;
const char* const kBanners[] = {"GoalLabel",  "SpeedUpBanner", "RecordBanner",
                                "RecordTime", "UnlockBanner",  "AchievementBanner"};

class LevelHudTest : public LevelTest, public ::testing::WithParamInterface<const char*> {
protected:
    platform::RgbaImage Draw() {
        platform::DrawList list;
        platform::BuildDrawList(world(), list);
        out_.Render(list);
        return out_.ReadPixels();
    }
    // A canvas point (reference pixels, origin at the centre, y up) on the output.
    static std::pair<int, int> Pixel(float cx, float cy) {
        return {int((cx / 1080 + 0.5f) * kWidth), int((0.5f - cy / 1920) * kHeight)};
    }

private:
    platform::OffscreenRenderer out_{kWidth, kHeight};
};

TEST_P(LevelHudTest, TheFieldNeverShowsThroughTheClockPlateOrThePauseButton) {
    SetPref("Tutorial", 1);  // level 1's tutorial panel seen
    OpenLevel(GetParam());
    Untouchable();
    engine.Step(Frames(1.5));  // the screen transition has opened
    for (const char* b : kBanners) At(std::string("Canvas/") + b).SetLocalScale({1, 1, 1});
    const auto plain = Draw();
    // A bright field under everything: a white sheet over the whole view.
    platform::Object& sheet = world().CreateObject("Sheet");
    auto& s = sheet.Add<platform::Sprite>();
    s.size = {100, 100};
    s.order = 1000;
    sheet.SetPosition({0, 0, 0});
    const auto lit = Draw();
    ASSERT_NE(lit.at(kWidth / 2, kHeight / 2), plain.at(kWidth / 2, kHeight / 2));
    struct Spot {
        const char* what;
        float cx, cy;
    } spots[] = {
        {"the clock plate's top edge", 0, 870},
        {"the clock plate's left end", -250, 800},
        {"the pause button's rim", 430, 760},
        {"the pause button's middle", 430, 820},
    };
    for (const auto& spot : spots) {
        const auto [x, y] = Pixel(spot.cx, spot.cy);
        EXPECT_EQ(lit.at(x, y), plain.at(x, y)) << spot.what;
    }
}

// Each banner's border, plate and words take sorting orders of their own, above the previous
// banner's, so two shown at once never draw as border, border, plate, plate.
TEST_P(LevelHudTest, EachBannerDrawsWholeAboveTheOnesBeforeIt) {
    OpenLevel(GetParam());
    int below = -1000;
    for (const char* name : kBanners) {
        platform::Object& banner = At(std::string("Canvas/") + name);
        std::vector<int> orders{Part<platform::Label>(std::string("Canvas/") + name).order};
        for (const platform::Object* child : banner.children())
            if (const auto* image = child->Get<platform::Image>()) orders.push_back(image->order);
        const auto [lo, hi] = std::minmax_element(orders.begin(), orders.end());
        EXPECT_GT(*lo, below) << name;
        below = *hi;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelHudTest,
                         ::testing::Values("Nivel 1", "Nivel 2", "Nivel 3", "Nivel 4"),
                         [](const auto& info) { return std::string("Level") + info.param[6]; });

}  // namespace
