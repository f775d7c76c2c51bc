// Page pointer and key events become the game's input as the desktop window's do: fingers
// numbered from 1 for touches (two thumbs on two halves are two fingers), 0 for the mouse,
// positions in the letterboxed game area, repeats and strays dropped, focus loss forgetting held
// pointers.
#include <gtest/gtest.h>

#include "platform/web/PageInput.h"

namespace {

using namespace platform;
using Type = InputEvent::Type;

// A 360 x 640 page at pixel ratio 2: the 9:16 game fills it exactly.
const Viewport kPhone = Viewport::Fit(720, 1280, 360, 640);

TEST(PageInput, TwoTouchesOnTheTwoHalvesAreTwoFingersInGameUnits) {
    PageInput in;
    InputQueue q;
    in.Pointer(PointerPhase::Down, 17, false, {270, 320}, kPhone, q);  // right half
    in.Pointer(PointerPhase::Down, 18, false, {90, 320}, kPhone, q);   // left half
    in.Pointer(PointerPhase::Up, 17, false, {270, 320}, kPhone, q);
    in.Pointer(PointerPhase::Down, 19, false, {300, 100}, kPhone, q);  // takes the freed number
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[0].type, Type::PointerDown);
    EXPECT_EQ(q[0].finger, 1);
    EXPECT_FLOAT_EQ(q[0].x, 0.75f);
    EXPECT_FLOAT_EQ(q[0].y, 0.5f);
    EXPECT_EQ(q[1].finger, 2);
    EXPECT_FLOAT_EQ(q[1].x, 0.25f);
    EXPECT_EQ(q[2].type, Type::PointerUp);
    EXPECT_EQ(q[2].finger, 1);
    EXPECT_EQ(q[3].finger, 1);
    EXPECT_EQ(in.heldPointers(), 2);
}

TEST(PageInput, AWidePageLetterboxesThePointer) {
    PageInput in;
    InputQueue q;
    // 1280 x 640 CSS pixels at ratio 1: the game is 360 wide in the middle (460..820).
    const Viewport wide = Viewport::Fit(1280, 640, 1280, 640);
    in.Pointer(PointerPhase::Down, 1, true, {460 + 90, 320}, wide, q);
    in.Pointer(PointerPhase::Move, 1, true, {100, 320}, wide, q);  // in the bar: outside 0..1
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].finger, 0);
    EXPECT_NEAR(q[0].x, 0.25f, 1e-3);
    EXPECT_LT(q[1].x, 0.0f);
}

TEST(PageInput, ATouchInALetterboxBarPlaysOnTheNearestEdge) {
    // 1280 x 640 (the game 460..820 wide) and 360 x 800 (the game 640 high, 80..720).
    const Viewport wide = Viewport::Fit(1280, 640, 1280, 640);
    const Viewport tall = Viewport::Fit(360, 800, 360, 800);
    struct Case {
        const char* where;
        const Viewport& page;
        Vec2 point;
        Vec2 unit;
    };
    const Case cases[] = {
        {"left bar", wide, {100, 320}, {0, 0.5f}},
        {"right bar", wide, {1200, 320}, {1, 0.5f}},
        {"right bar's top corner", wide, {1279, 0}, {1, 0}},
        {"top bar over the right half", tall, {270, 10}, {0.75f, 0}},
        {"bottom bar under the left half", tall, {90, 790}, {0.25f, 1}},
        {"inside", tall, {90, 400}, {0.25f, 0.5f}},
    };
    for (const Case& c : cases) {
        PageInput in;
        InputQueue q;
        in.Pointer(PointerPhase::Down, 4, false, c.point, c.page, q);
        in.Pointer(PointerPhase::Move, 4, false, c.point, c.page, q);
        ASSERT_EQ(q.size(), 2u) << c.where;
        for (const InputEvent& e : q) {
            EXPECT_NEAR(e.x, c.unit.x, 1e-3) << c.where;
            EXPECT_NEAR(e.y, c.unit.y, 1e-3) << c.where;
        }
    }
}

TEST(PageInput, StraysRepeatsAndCancelsAreHandled) {
    PageInput in;
    InputQueue q;
    in.Pointer(PointerPhase::Move, 5, true, {10, 10}, kPhone, q);  // a mouse hovering
    in.Pointer(PointerPhase::Up, 6, false, {10, 10}, kPhone, q);   // never went down here
    EXPECT_TRUE(q.empty());
    in.Pointer(PointerPhase::Down, 7, false, {10, 10}, kPhone, q);
    in.Pointer(PointerPhase::Down, 7, false, {10, 10}, kPhone, q);    // a second down adds nothing
    in.Pointer(PointerPhase::Cancel, 7, false, {10, 10}, kPhone, q);  // the browser took it
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].type, Type::PointerUp);
    EXPECT_EQ(in.heldPointers(), 0);
}

TEST(PageInput, HidingThePageForgetsHeldPointersAndLosesFocus) {
    PageInput in;
    InputQueue q;
    in.Pointer(PointerPhase::Down, 3, false, {300, 300}, kPhone, q);
    in.FocusLost(q);
    in.Pointer(PointerPhase::Up, 3, false, {300, 300}, kPhone, q);  // after the return: no click
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].type, Type::FocusLost);
}

TEST(PageInput, KeysTakeTheDesktopNames) {
    const std::vector<std::pair<const char*, const char*>> names = {
        {"ArrowLeft", "Left"},
        {"ArrowRight", "Right"},
        {"Escape", "Escape"},
        {"Enter", "Return"},
        {" ", "Space"},
        {"a", "A"},
        {"D", "D"},
        {"7", "7"},
        {"F11", "F11"},
        {"Shift", ""},
        {"é", ""},
        {"Fx", ""},
    };
    for (const auto& [page, ours] : names) EXPECT_EQ(KeyNameOf(page), ours) << page;
    PageInput in;
    InputQueue q;
    in.Key(true, "ArrowRight", false, q);
    in.Key(true, "ArrowRight", true, q);  // held: the browser repeats it
    in.Key(true, "Shift", false, q);
    in.Key(false, "ArrowRight", false, q);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].key, "Right");
    EXPECT_EQ(q[1].type, Type::KeyUp);
}

}  // namespace
