#include <gtest/gtest.h>

#include "platform/render/Viewport.h"

using namespace platform;

namespace {

struct FitCase {
    const char* name;
    int outW, outH;
    ScreenBox area;  // expected game area in output pixels
};

class ViewportFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ViewportFit, KeepsAspectCentresAndLeavesBars) {
    const FitCase& c = GetParam();
    const Viewport v = Viewport::Fit(c.outW, c.outH);
    EXPECT_EQ(v.gameArea(), c.area);
    // The game area is 9:16 to within the pixel snap and never larger than the output.
    EXPECT_NEAR(v.gameArea().w / v.gameArea().h, 9.0 / 16.0, 2.0 / v.gameArea().h);
    EXPECT_LE(v.gameArea().x + v.gameArea().w, c.outW);
    EXPECT_LE(v.gameArea().y + v.gameArea().h, c.outH);
    // Bars on opposite sides differ by at most the one pixel of an odd remainder.
    const float left = v.gameArea().x, right = c.outW - v.gameArea().x - v.gameArea().w;
    const float top = v.gameArea().y, bottom = c.outH - v.gameArea().y - v.gameArea().h;
    EXPECT_LE(std::abs(left - right), 1.0f);
    EXPECT_LE(std::abs(top - bottom), 1.0f);
    // The canvas corners land on the game area's corners.
    const Vec2 tl = v.CanvasToOutput({0, 0}), br = v.CanvasToOutput({kCanvasWidth, kCanvasHeight});
    EXPECT_NEAR(tl.x, c.area.x, 0.5);
    EXPECT_NEAR(tl.y, c.area.y, 0.5);
    EXPECT_NEAR(br.x, c.area.x + c.area.w, 0.5);
    EXPECT_NEAR(br.y, c.area.y + c.area.h, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ViewportFit,
    ::testing::Values(FitCase{"Reference", 1080, 1920, {0, 0, 1080, 1920}},
                      FitCase{"HalfSize", 540, 960, {0, 0, 540, 960}},
                      // Landscape: bars left and right. Height 600 -> width 337.5 -> 338.
                      FitCase{"Landscape800x600", 800, 600, {231, 0, 338, 600}},
                      // Taller than 9:16: bars top and bottom. 600 wide -> 1066.67 -> 1067.
                      FitCase{"Tall600x1600", 600, 1600, {0, 266, 600, 1067}},
                      FitCase{"Odd", 801, 1600, {0, 88, 801, 1424}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Viewport, MinimisedWindowIsEmptyAndMapsSafely) {
    for (auto [w, h] : {std::pair{0, 0}, {0, 500}, {500, 0}, {-3, 10}}) {
        const Viewport v = Viewport::Fit(w, h);
        EXPECT_TRUE(v.empty()) << w << "x" << h;
        const Vec2 p = v.OutputToCanvas({10, 10});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        const Vec2 q = v.WindowToCanvas({10, 10});
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y));
    }
}

struct InverseCase {
    const char* name;
    int outW, outH, winW, winH;
    Vec2 window;  // a mouse position in window points
    Vec2 touch;   // a touch, 0..1 of the window
    Vec2 canvas;  // where both land on the canvas
};

class ViewportInverse : public ::testing::TestWithParam<InverseCase> {};

TEST_P(ViewportInverse, WindowPointsAndTouchesLandOnTheCanvas) {
    const InverseCase& c = GetParam();
    const Viewport v = Viewport::Fit(c.outW, c.outH, c.winW, c.winH);
    const Vec2 fromMouse = v.WindowToCanvas(c.window);
    const Vec2 fromTouch = v.TouchToCanvas(c.touch);
    EXPECT_NEAR(fromMouse.x, c.canvas.x, 1.0);
    EXPECT_NEAR(fromMouse.y, c.canvas.y, 1.0);
    EXPECT_NEAR(fromTouch.x, c.canvas.x, 1.0);
    EXPECT_NEAR(fromTouch.y, c.canvas.y, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, ViewportInverse,
    ::testing::Values(
        InverseCase{"Reference", 1080, 1920, 1080, 1920, {540, 960}, {0.5f, 0.5f}, {540, 960}},
        // High DPI: a 540x960 window of 1080x1920 pixels; the mouse reports points.
        InverseCase{"HighDpiCentre", 1080, 1920, 540, 960, {270, 480}, {0.5f, 0.5f}, {540, 960}},
        InverseCase{"HighDpiCorner", 1080, 1920, 540, 960, {540, 960}, {1, 1}, {1080, 1920}},
        // 800x600: the game's left edge sits at x=231; a click there is canvas x=0.
        InverseCase{
            "LandscapeLeftEdge", 800, 600, 800, 600, {231, 300}, {231.f / 800, 0.5f}, {0, 960}},
        // A click in the left bar maps outside the canvas (negative), so it hits nothing.
        InverseCase{"LandscapeInBar", 800, 600, 800, 600, {100, 0}, {0.125f, 0}, {-419.2f, 0}},
        InverseCase{"TallBottomEdge",
                    600,
                    1600,
                    600,
                    1600,
                    {300, 1333},
                    {0.5f, 1333.f / 1600},
                    {540, 1920}},
        // High DPI and letterboxed at once: 1600x1200 pixels in an 800x600 window.
        InverseCase{
            "HighDpiLandscape", 1600, 1200, 800, 600, {400, 300}, {0.5f, 0.5f}, {540, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Viewport, OutputAndCanvasRoundTrip) {
    for (auto [w, h] : {std::pair{1080, 1920}, {800, 600}, {600, 1600}, {333, 777}}) {
        const Viewport v = Viewport::Fit(w, h);
        for (Vec2 p : {Vec2{0, 0}, Vec2{1080, 1920}, Vec2{123.5f, 1700}}) {
            const Vec2 back = v.OutputToCanvas(v.CanvasToOutput(p));
            EXPECT_NEAR(back.x, p.x, 1e-3) << w << "x" << h;
            EXPECT_NEAR(back.y, p.y, 1e-3) << w << "x" << h;
        }
    }
}

TEST(WorldCamera, ShowsViewHeightUnitsWithYUp) {
    const WorldCamera cam{{2, 5}, 20};
    // The camera centre is the canvas centre; y up in the world is y down on the canvas.
    EXPECT_EQ(cam.WorldToCanvas({2, 5}), (Vec2{540, 960}));
    EXPECT_EQ(cam.WorldToCanvas({2, 15}), (Vec2{540, 0}));     // top edge: +10 units
    EXPECT_EQ(cam.WorldToCanvas({2, -5}), (Vec2{540, 1920}));  // bottom edge
    // 9:16 of 20 units is 11.25 wide.
    EXPECT_NEAR(cam.WorldToCanvas({2 + 11.25f / 2, 5}).x, 1080, 1e-3);
    const Vec2 back = cam.CanvasToWorld(cam.WorldToCanvas({-3.25f, 7.5f}));
    EXPECT_NEAR(back.x, -3.25f, 1e-4);
    EXPECT_NEAR(back.y, 7.5f, 1e-4);
}

TEST(WorldCamera, WindowClickReachesWorldThroughLetterbox) {
    // 800x600 window, camera at the origin: the game area's centre is world (0, 0), and its
    // top-left corner is (-5.625, 10).
    const Viewport v = Viewport::Fit(800, 600);
    const WorldCamera cam;
    const Vec2 centre = v.OutputToWorld({400, 300}, cam);
    EXPECT_NEAR(centre.x, 0, 0.05);
    EXPECT_NEAR(centre.y, 0, 0.05);
    const Vec2 corner = v.OutputToWorld({v.gameArea().x, 0}, cam);
    EXPECT_NEAR(corner.x, -5.625, 0.05);
    EXPECT_NEAR(corner.y, 10, 0.05);
}

}  // namespace
