/*
 * Checks the drawing layer's logic without opening a window: the order in which a DrawList's
 * commands are drawn, what Clear leaves in place, how text is split, wrapped and aligned, and the
 * outlines built for curved shapes. The list tests add commands, then compare what DrawOrder or
 * commands() gives back. SplitLines, WrapLine and AlignLines are tried separately, on small tables
 * of cases whose results can be worked out by hand. The shape tests hold points to the equation or
 * bounds of the outline, so the number of points on a curve may change freely.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/DrawList.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/render/TextLayout.h"
#include "support/MallocCount.h"

using namespace platform;

namespace {

// The result holds indices into commands(), first drawn first. The list is taken as const, so the
// commands themselves stay in insertion order and an index also tells when its command was added.
std::vector<std::uint32_t> Order(const DrawList& list) {
    std::vector<std::uint32_t> out;
    list.DrawOrder(out);
    return out;
}

// Space is compared first, then order, then index. World gives 2, 5 (order 0) and 1, 4 (order 5);
// Ui follows with 0 (order -100) and 3 (order 0).
TEST(DrawOrder, WorldBeforeUiThenSortingOrderThenInsertion) {
    DrawList list;
    list.AddRect(DrawSpace::Ui, {}, {1, 1}, Color::Red(), -100);  // 0: UI, even at -100
    list.AddRect(DrawSpace::World, {}, {1, 1}, Color::Red(), 5);  // 1
    list.AddRect(DrawSpace::World, {}, {1, 1}, Color::Red(), 0);  // 2
    list.AddRect(DrawSpace::Ui, {}, {1, 1}, Color::Red(), 0);     // 3
    list.AddRect(DrawSpace::World, {}, {1, 1}, Color::Red(), 5);  // 4: same order as 1
    list.AddRect(DrawSpace::World, {}, {1, 1}, Color::Red(), 0);  // 5: same order as 2
    EXPECT_EQ(Order(list), (std::vector<std::uint32_t>{2, 5, 1, 4, 0, 3}));
}

TEST(DrawOrder, ManyEqualOrdersKeepInsertionOrder) {
    // An unstable sort shows itself only beyond the small sizes sorted by insertion.
    DrawList list;
    // Space alternates every command and order repeats every three, so the 300 commands form six
    // groups of 50 with equal keys, whose members lie six places apart in the list.
    for (int i = 0; i < 300; ++i)
        list.AddRect(i % 2 ? DrawSpace::Ui : DrawSpace::World, {}, {1, 1}, Color::Red(), i % 3);
    const auto order = Order(list);
    ASSERT_EQ(order.size(), 300u);
    for (std::size_t k = 1; k < order.size(); ++k) {
        const DrawCommand& a = list.commands()[order[k - 1]];
        const DrawCommand& b = list.commands()[order[k]];
        // Neighbours with different keys are skipped, since the index may drop where one group
        // ends and the next begins.
        if (a.space == b.space && a.order == b.order) {
            EXPECT_LT(order[k - 1], order[k]);
        }
    }
}

TEST(DrawOrder, FollowsEachFrameOfAListDrawnAgain) {
    // Frame after frame, the same orders in the same sequence, then one moved, then the first
    // again, then as many commands with other orders and spaces.
    struct Frame {
        std::vector<std::pair<DrawSpace, int>> adds;
        std::vector<std::uint32_t> order;
    };
    const DrawSpace w = DrawSpace::World, u = DrawSpace::Ui;
    const std::vector<Frame> frames{
        {{{w, 3}, {w, 1}, {u, 0}, {w, 2}}, {1, 3, 0, 2}},
        {{{w, 3}, {w, 1}, {u, 0}, {w, 2}}, {1, 3, 0, 2}},
        {{{w, 3}, {w, 4}, {u, 0}, {w, 2}}, {3, 0, 1, 2}},
        {{{w, 3}, {w, 1}, {u, 0}, {w, 2}}, {1, 3, 0, 2}},
        {{{w, 1}, {w, 2}, {w, 3}, {u, 0}}, {0, 1, 2, 3}},
        {{{w, 3}, {w, 1}, {u, 0}, {w, 2}}, {1, 3, 0, 2}},
        {{{u, 3}, {w, 1}, {w, 0}, {w, 2}}, {2, 1, 3, 0}},
    };
    // One list serves all the frames, so an order remembered from an earlier frame would show up
    // here. Every frame has four commands, so the count alone cannot tell that the keys changed:
    // frame 2 only raises command 1 from order 1 to 4, which moves it from first to last of the
    // world commands, giving 3, 0, 1, 2.
    DrawList list;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        list.Clear();
        for (auto [space, order] : frames[f].adds)
            list.AddRect(space, {}, {1, 1}, Color::Red(), order);
        EXPECT_EQ(Order(list), frames[f].order) << "frame " << f;
    }
}

// Clear drops the commands only. Camera and background are settings of the list, so code that sets
// them once can go on clearing and refilling it.
TEST(DrawList, ClearKeepsCameraAndBackground) {
    DrawList list;
    list.SetCamera({{1, 2}, 10});
    list.SetBackground(Color::Blue());
    list.AddCircle(DrawSpace::World, {}, 1, Color::Red());
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.camera(), (WorldCamera{{1, 2}, 10}));
    EXPECT_EQ(list.background(), Color::Blue());
}

TEST(DrawList, ABannerPoppingInAmongTheLabelsTakesNothingFromTheHeap) {
    if (!malloc_count::Available()) GTEST_SKIP() << "a sanitizer owns malloc in this build";
    // A level's labels, frame after frame; then a banner shows before them, so every label's
    // text lands one place along, next to longer texts than it had.
    const std::string labels[] = {"0:42", "Best 120", "Stage 3 of 4: faster and denser rows"};
    DrawList list;  // kept from frame to frame, as a renderer keeps its list
    auto frame = [&](bool banner) {
        list.Clear();
        if (banner)
            list.AddText(DrawSpace::Ui, "Level 2\r\nUnlocked! Keep dashing for the next one", {},
                         {900, 300}, TextStyle{}, Color::White());
        for (const std::string& l : labels)
            list.AddText(DrawSpace::Ui, l, {}, {900, 100}, TextStyle{}, Color::White());
    };
    // These frames let the list grow its storage. They add three commands each, so the banner
    // frame must also find room for a fourth without allocating.
    for (int i = 0; i < 3; ++i) frame(false);
    // The labels were built before this reading, so their own strings are not counted. Anything
    // allocated inside frame(true) is, including a temporary string made just to pass the text.
    const long long before = malloc_count::Total();
    frame(true);
    EXPECT_EQ(malloc_count::Total() - before, 0);
    ASSERT_EQ(list.size(), 4u);
    // The banner took index 0, so label i now sits at i + 1. This shows that reused text storage
    // was overwritten in full, with nothing left of a longer or shorter earlier text.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(list.commands()[i + 1].text, labels[i]);
}

// The centroid is the mean of the corners: ((0 + 3 + 0) / 3, (0 + 0 + 3) / 3) = (1, 1). Rotated
// stores the angle and leaves the centre where it was.
TEST(DrawList, TriangleCentreIsTheCentroidSoRotationTurnsAboutIt) {
    DrawList list;
    const DrawCommand& c =
        list.AddTriangle(DrawSpace::World, {0, 0}, {3, 0}, {0, 3}, Color::Red()).Rotated(30);
    EXPECT_EQ(c.centre, (Vec2{1, 1}));
    EXPECT_EQ(c.rotation, 30);
}

// A "\r\n" pair counts as one break, while "\r" or "\n" alone is a break too. Empty lines are
// kept, so a text ending in a break has an empty last line, and an empty text still gives one
// line.
TEST(SplitLines, BreaksAtEveryLineEndingKind) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"one", {"one"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"end\r\n", {"end", ""}},
        {"¡Nuevo récord!\r\nAño", {"¡Nuevo récord!", "Año"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// Each byte is one unit wide: wrapping decisions are easy to read.
float ByteWidth(std::string_view s) {
    return float(s.size());
}

// The width is inclusive: "tap to play" is 11 wide and fits in 11. At 8, "tap to" (6) fits, but
// "play again" (10) does not, so three pieces result. The spaces at a break belong to neither
// piece, even a run of three.
TEST(WrapLine, BreaksAtSpacesToFitTheWidth) {
    struct Case {
        std::string_view line;
        float width;
        std::vector<std::string_view> pieces;
    };
    const Case cases[] = {
        {"fits on one", 20, {"fits on one"}},
        {"tap to play again", 8, {"tap to", "play", "again"}},
        {"tap to play again", 11, {"tap to play", "again"}},
        // A word wider than the box stays whole rather than being cut.
        {"a extraordinarily b", 5, {"a", "extraordinarily", "b"}},
        {"spaces   between", 9, {"spaces", "between"}},
        {"", 3, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapLine(c.line, c.width, ByteWidth), c.pieces) << c.line << " @" << c.width;
}

// For Center and Middle, the lines start at x = 100 + (400 - 100) / 2 = 250 and 100 + (400 - 200)
// / 2 = 200, and the block at y = 200 + (300 - 90) / 2 = 305. Each line is placed by its own
// width, but the height is shared by the block.
TEST(AlignLines, PlacesTheBlockInTheBox) {
    const ScreenBox box{100, 200, 400, 300};
    const std::vector<float> widths{100, 200};
    struct Case {
        HAlign h;
        VAlign v;
        std::vector<Vec2> corners;
    };
    // Advance 50, glyph height 40: the block is 50 + 40 = 90 tall.
    const Case cases[] = {
        {HAlign::Left, VAlign::Top, {{100, 200}, {100, 250}}},
        {HAlign::Center, VAlign::Middle, {{250, 305}, {200, 355}}},
        {HAlign::Right, VAlign::Bottom, {{400, 410}, {300, 460}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AlignLines(box, widths, 50, 40, c.h, c.v), c.corners)
            << int(c.h) << "," << int(c.v);
}

// Exact centring would give x = (101 - 50) / 2 = 25.5 and y = (101 - 20) / 2 = 40.5. Either
// neighbouring whole number is accepted.
TEST(AlignLines, SnapsToWholePixels) {
    const auto corners = AlignLines({0, 0, 101, 101}, {50}, 20, 20, HAlign::Center, VAlign::Middle);
    ASSERT_EQ(corners.size(), 1u);
    EXPECT_EQ(corners[0].x, std::round(corners[0].x));
    EXPECT_EQ(corners[0].y, std::round(corners[0].y));
}

TEST(ShapeGeometry, PositiveRotationTurnsCounterClockwiseOnScreen) {
    // Right of centre, turned a quarter, is above centre: smaller y on a y-down screen.
    const Vec2 p = RotateOnScreen({10, 0}, {0, 0}, 90);
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -10, 1e-5);
}

TEST(ShapeGeometry, CurvesStayOnTheirOutline) {
    std::vector<Vec2> pts;
    EllipsePolygon({50, 50}, {40, 20}, 0, pts);
    ASSERT_GE(pts.size(), 8u);
    for (Vec2 p : pts) {
        // The size {40, 20} is the full width and height, so the half axes are 20 and 10, and a
        // point on the ellipse has squared fractions that add up to 1.
        const float dx = (p.x - 50) / 20, dy = (p.y - 50) / 10;
        EXPECT_NEAR(dx * dx + dy * dy, 1.0f, 1e-4);
    }
    // The same vector is passed again, so the function must replace its contents: leftover ellipse
    // points reach x = 70 and would break the bounds below.
    RoundRectPolygon({0, 0}, {100, 60}, 20, 0, pts);
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (Vec2 p : pts) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // No point cuts the corner closer than the radius allows.
        const float cx = std::abs(p.x) - 30, cy = std::abs(p.y) - 10;
        // The corner circles are centred at (50 - 20, 30 - 10) = (30, 10), mirrored into each
        // quadrant. Both differences are positive only within a corner, where the point must lie
        // 20 from that centre; the straight sides are covered by the bounds.
        if (cx > 0 && cy > 0) {
            EXPECT_NEAR(std::hypot(cx, cy), 20, 1e-3);
        }
    }
    EXPECT_NEAR(minX, -50, 1e-3);
    EXPECT_NEAR(maxX, 50, 1e-3);
    EXPECT_NEAR(minY, -30, 1e-3);
    EXPECT_NEAR(maxY, 30, 1e-3);
}

// A radius of 500 cannot fit a 100 by 20 box. Used as given, it would push the points outside the
// half sizes of 50 and 10.
TEST(ShapeGeometry, RoundRectRadiusIsLimitedToAPill) {
    std::vector<Vec2> pts;
    RoundRectPolygon({0, 0}, {100, 20}, 500, 0, pts);
    for (Vec2 p : pts) {
        EXPECT_LE(std::abs(p.x), 50 + 1e-3);
        EXPECT_LE(std::abs(p.y), 10 + 1e-3);
    }
}

}  // namespace
