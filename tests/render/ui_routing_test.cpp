// Input routing to on-screen controls: hit-testing through the canvas, presses and releases per
// finger and per key, which control wins when several could, and modal layers.
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "platform/render/Viewport.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UiSystem.h"

using namespace platform;
using namespace rendertest;
using T = InputEvent::Type;

namespace {

// The game's layout: two invisible halves under a menu button.
struct HalvesFixture : UiFixture {
    Button* left = nullptr;
    Button* right = nullptr;
    Button* menu = nullptr;
    HalvesFixture() {
        left = &AddButton("Left", {-270, 0}, {540, 1920});
        right = &AddButton("Right", {270, 0}, {540, 1920});
        menu = &AddButton("Menu", {0, 600}, {300, 150}, 5);
        left->keys = {"Left", "A"};
        right->keys = {"Right", "D"};
        menu->keys = {"Escape"};
    }
    // The window's focus lost, one frame: the calls it made.
    Calls LoseFocus() {
        world.input().push_back(InputEvent{T::FocusLost, 0, 0, 0, {}});
        Step();
        return TakeCalls();
    }
    // Which button a pointer at (x, y) reaches: the name of whoever got onDown, or "".
    std::string Tap(float x, float y, int finger = 1) {
        Down(finger, x, y);
        Up(finger, x, y);
        Step();
        auto calls = TakeCalls();
        if (calls.empty()) return "";
        return calls.front().substr(calls.front().find(':') + 1);
    }
};

struct HitCase {
    float x, y;
    const char* expect;
};

TEST_F(HalvesFixture, TouchCoordinatesReachTheButtonUnderThemThroughTheCanvas) {
    const float menuY = 0.5f - 600.0f / 1920.0f;  // canvas y 600, y up
    const HitCase cases[] = {
        {0.25f, 0.5f, "Left"},
        {0.75f, 0.5f, "Right"},
        {0.01f, 0.99f, "Left"},
        {0.99f, 0.01f, "Right"},
        {0.5f, menuY, "Menu"},                   // on top of both halves
        {0.5f + 149.0f / 1080, menuY, "Menu"},   // just inside its right edge
        {0.5f + 151.0f / 1080, menuY, "Right"},  // just outside it
        {0.5f, menuY + 74.0f / 1920, "Menu"},    // just inside its bottom edge
        {0.5f, menuY + 76.0f / 1920, "Right"},   // the halves meet at x 0, the later wins
        {1.2f, 0.5f, ""},                        // past the game area (a letterbox bar)
        {-0.05f, 0.5f, ""},
        {0.5f, 1.01f, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Tap(c.x, c.y), c.expect) << c.x << ", " << c.y;
}

TEST_F(UiFixture, HitBoxFollowsParentPlacementAndScaleNotTheCanvasObjects) {
    // The canvas object itself moved and scaled: elements stay put relative to it.
    canvas->SetLocalPosition({500, -300});
    canvas->SetLocalScale({3, 3, 1});
    Object& panel = world.CreateObject("Panel", canvas);
    panel.SetLocalPosition({200, 300});
    panel.SetLocalScale({2, 2, 1});
    AddButton("Small", {50, 0}, {100, 50}, 0, &panel);  // canvas (300, 300), 200 x 100
    auto at = [](float cx, float cy) { return std::pair{0.5f + cx / 1080, 0.5f - cy / 1920}; };
    struct Case {
        float cx, cy;
        bool hit;
    } cases[] = {{300, 300, true},  {399, 349, true},  {201, 251, true},
                 {401, 300, false}, {300, 351, false}, {199, 300, false}};
    for (const auto& c : cases) {
        auto [x, y] = at(c.cx, c.cy);
        Down(1, x, y);
        Up(1, x, y);
        Step();
        EXPECT_EQ(!TakeCalls().empty(), c.hit) << c.cx << ", " << c.cy;
    }
}

// The desktop loop maps a window point to the game area through the viewport; the same point
// must land on the same button whatever the window's shape.
TEST_F(HalvesFixture, WindowPointsHitTheSameButtonsInLetterboxedWindows) {
    struct Window {
        int w, h;
    } windows[] = {{1080, 1920}, {540, 960}, {800, 600}, {400, 1000}, {1920, 1080}};
    struct Target {
        Vec2 canvas;  // draw space: top-left origin, y down
        const char* expect;
    } targets[] = {{{540, 360}, "Menu"},
                   {{100, 1800}, "Left"},
                   {{1000, 100}, "Right"},
                   {{540 + 140, 360 + 70}, "Menu"}};
    for (const auto& win : windows) {
        const Viewport vp = Viewport::Fit(win.w, win.h);
        for (const auto& t : targets) {
            const Vec2 window = vp.CanvasToOutput(t.canvas);
            const Vec2 unit = CanvasToUnit(vp.WindowToCanvas(window));
            EXPECT_EQ(Tap(unit.x, unit.y), t.expect) << win.w << "x" << win.h;
        }
        // A bar, where there is one, reaches nothing.
        const ScreenBox area = vp.gameArea();
        if (area.x >= 2) {
            const Vec2 unit = CanvasToUnit(vp.WindowToCanvas({area.x / 2, area.y + area.h / 2}));
            EXPECT_EQ(Tap(unit.x, unit.y), "") << win.w << "x" << win.h;
        }
        if (area.y >= 2) {
            const Vec2 unit = CanvasToUnit(vp.WindowToCanvas({area.x + area.w / 2, area.y / 2}));
            EXPECT_EQ(Tap(unit.x, unit.y), "") << win.w << "x" << win.h;
        }
    }
}

TEST_F(HalvesFixture, PressAndReleaseCallTheBoundOperationsInOrder) {
    Down(1, 0.25f, 0.5f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Left"}));
    EXPECT_TRUE(left->pressed());
    Up(1, 0.3f, 0.6f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Up:Left", "Click:Left"}));
    EXPECT_FALSE(left->pressed());
}

TEST_F(HalvesFixture, ReleaseElsewhereEndsThePressWithoutAClick) {
    Down(1, 0.25f, 0.5f);
    Move(1, 0.75f, 0.5f);
    Up(1, 0.75f, 0.5f);  // over the other half
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Left", "Up:Left"}));
    Down(1, 0.25f, 0.5f);
    Up(1, 3.0f, 0.5f);  // off the game area altogether
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Left", "Up:Left"}));
}

TEST_F(HalvesFixture, EachFingerReleasesTheButtonItPressed) {
    Down(1, 0.2f, 0.5f);
    Down(2, 0.8f, 0.5f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Left", "Down:Right"}));
    // Finger 2 slides onto the left half; finger 1 lifts first.
    Move(2, 0.2f, 0.4f);
    Up(1, 0.2f, 0.5f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Up:Left", "Click:Left"}));
    EXPECT_FALSE(left->pressed());
    EXPECT_TRUE(right->pressed());
    Up(2, 0.2f, 0.4f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Up:Right"}));
    EXPECT_EQ(world.GetSystem<UiSystem>()->HeldCount(), 0u);
}

TEST_F(HalvesFixture, TwoFingersOnOneButtonAreTwoPresses) {
    Down(1, 0.2f, 0.5f);
    Down(2, 0.3f, 0.5f);
    Up(1, 0.2f, 0.5f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Left", "Down:Left", "Up:Left", "Click:Left"}));
    EXPECT_TRUE(left->pressed());  // finger 2 still holds it
    Up(2, 0.3f, 0.5f);
    Step();
    EXPECT_FALSE(left->pressed());
}

// A mouse click arrives as pointer 0 only (the backend drops the touch events SDL makes up for
// it); it must count once, and alongside a real finger each counts for itself.
TEST_F(HalvesFixture, MouseClickCountsOnceAndBesideAFingerEachCounts) {
    Down(0, 0.25f, 0.5f);
    Up(0, 0.25f, 0.5f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Left", "Up:Left", "Click:Left"}));
    Down(0, 0.25f, 0.5f);
    Down(1, 0.75f, 0.5f);
    Up(1, 0.75f, 0.5f);
    Up(0, 0.25f, 0.5f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Left", "Down:Right", "Up:Right", "Click:Right", "Up:Left",
                                  "Click:Left"}));
    // The mouse moving with no button held is a hover: nothing.
    Move(0, 0.5f, 0.2f);
    Up(0, 0.5f, 0.2f);
    Step();
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(HalvesFixture, ADownOnAHeldFingerEndsTheLostPressFirst) {
    Down(1, 0.25f, 0.5f);
    Down(1, 0.75f, 0.5f);  // the up in between never came
    Up(1, 0.75f, 0.5f);
    Step();
    EXPECT_EQ(TakeCalls(),
              (Calls{"Down:Left", "Up:Left", "Down:Right", "Up:Right", "Click:Right"}));
    EXPECT_FALSE(left->pressed());
}

struct KeyCase {
    const char* key;
    const char* expect;
};

TEST_F(HalvesFixture, KeysPressTheirButtonsAndReleaseWithAClick) {
    const KeyCase cases[] = {{"Left", "Left"},   {"A", "Left"},  {"a", "Left"},
                             {"Right", "Right"}, {"D", "Right"}, {"Escape", "Menu"},
                             {"Space", ""},      {"F11", ""}};
    for (const auto& c : cases) {
        Key(T::KeyDown, c.key);
        Step();
        const std::string who = c.expect;
        EXPECT_EQ(TakeCalls(), who.empty() ? Calls{} : Calls{"Down:" + who}) << c.key;
        Key(T::KeyUp, c.key);
        Step();
        EXPECT_EQ(TakeCalls(), who.empty() ? Calls{} : (Calls{"Up:" + who, "Click:" + who}))
            << c.key;
    }
}

TEST_F(HalvesFixture, AHeldKeyRepeatingPressesOnceAndKeysMixWithFingers) {
    Key(T::KeyDown, "Left");
    Key(T::KeyDown, "Left");
    Key(T::KeyDown, "Left");
    Down(1, 0.25f, 0.5f);
    Key(T::KeyUp, "Left");
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Left", "Down:Left", "Up:Left", "Click:Left"}));
    EXPECT_TRUE(left->pressed());  // the finger still holds it
    Key(T::KeyUp, "Left");         // no longer held: nothing
    Step();
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(UiFixture, TopmostControlWinsByOrderThenSceneOrder) {
    AddButton("Low", {0, 0}, {400, 400}, 3);
    AddButton("High", {0, 0}, {200, 200}, 7);
    AddButton("Later", {0, 0}, {400, 400}, 3);
    auto who = [&](float cx) {
        Down(1, 0.5f + cx / 1080, 0.5f);
        Up(1, 0.5f + cx / 1080, 0.5f);
        Step();
        auto calls = TakeCalls();
        return calls.empty() ? std::string() : calls.front();
    };
    EXPECT_EQ(who(0), "Down:High");
    EXPECT_EQ(who(150), "Down:Later");  // equal orders: later in scene order is on top
}

TEST_F(UiFixture, KeysGoToTheTopmostBoundButton) {
    AddButton("Under", {0, 0}, {100, 100}, 9).keys = {"Return"};
    AddButton("Over", {300, 0}, {100, 100}, 1).keys = {"Return"};
    Press("Return");
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Under", "Up:Under", "Click:Under"}));
}

// Controls that are switched off get nothing; a non-interactable one still covers what is
// below it, an inactive or disabled one does not.
TEST_F(HalvesFixture, SwitchedOffControlsGetNothing) {
    const float menuX = 0.5f, menuY = 0.5f - 600.0f / 1920.0f;
    struct Case {
        const char* what;
        std::function<void(HalvesFixture&, bool)> set;
        const char* underMenu;  // who a tap on the menu reaches while switched off
        const char* escape;     // who the menu's key reaches
    } cases[] = {
        {"not interactable", [](HalvesFixture& f, bool on) { f.menu->interactable = on; }, "", ""},
        {"button disabled", [](HalvesFixture& f, bool on) { f.menu->SetEnabled(on); }, "Right", ""},
        {"object inactive", [](HalvesFixture& f, bool on) { f.menu->object().SetActive(on); },
         "Right", ""},
        {"canvas inactive", [](HalvesFixture& f, bool on) { f.canvas->SetActive(on); }, "", ""},
        {"canvas disabled",
         [](HalvesFixture& f, bool on) { f.canvas->Get<Canvas>()->SetEnabled(on); }, "", ""},
    };
    for (const auto& c : cases) {
        c.set(*this, false);
        EXPECT_EQ(Tap(menuX, menuY), c.underMenu) << c.what;
        Press("Escape");
        Step();
        EXPECT_TRUE(TakeCalls().empty()) << c.what;
        c.set(*this, true);
        EXPECT_EQ(Tap(menuX, menuY), "Menu") << c.what;
    }
}

TEST_F(HalvesFixture, AButtonSwitchedOffWhileHeldGetsNoRelease) {
    Down(1, 0.25f, 0.5f);
    Key(T::KeyDown, "D");
    Step();
    TakeCalls();
    left->interactable = false;
    world.Destroy(right->object());
    Step();
    Up(1, 0.25f, 0.5f);
    Key(T::KeyUp, "D");
    Step();
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_FALSE(left->pressed());
    EXPECT_EQ(world.GetSystem<UiSystem>()->HeldCount(), 0u);
}

TEST_F(HalvesFixture, LosingFocusReleasesEveryPressWithoutAClickThenClicksItsButton) {
    Down(1, 0.25f, 0.5f);
    Key(T::KeyDown, "Right");
    Step();
    TakeCalls();
    EXPECT_EQ(LoseFocus(), (Calls{"Up:Left", "Up:Right"}));  // no one listens for focus loss
    menu->keys.push_back("FocusLost");
    EXPECT_EQ(LoseFocus(), (Calls{"Down:Menu", "Up:Menu", "Click:Menu"}));
    menu->interactable = false;  // a pause that makes no sense now does not happen
    EXPECT_TRUE(LoseFocus().empty());
    // The ups that follow when focus returns find nothing held.
    Up(1, 0.25f, 0.5f);
    Key(T::KeyUp, "Right");
    Step();
    EXPECT_TRUE(TakeCalls().empty());
}

// A rule its owner gives is asked at the press itself, so a state changed after the frame's
// updates holds for the next input; `interactable` then only shows the reach.
TEST_F(HalvesFixture, AnOwnersReachRuleDecidesAtThePressInPlaceOfInteractable) {
    bool open = false;
    menu->keys.push_back("FocusLost");
    menu->SetReachRule([&] { return open; });
    EXPECT_TRUE(LoseFocus().empty());
    open = true;
    menu->interactable = false;
    EXPECT_EQ(LoseFocus(), (Calls{"Down:Menu", "Up:Menu", "Click:Menu"}));
    menu->SetReachRule({});  // the flag has the say again
    EXPECT_TRUE(LoseFocus().empty());
}

// A focus-loss rule decides for the player's leaving alone: the button takes it where its keys
// and touches stay refused, and a disabled or inactive button takes it never.
TEST_F(HalvesFixture, AnOwnersFocusLossRuleDecidesForTheFocusLossAlone) {
    const Calls clicked{"Down:Menu", "Up:Menu", "Click:Menu"};
    bool held = true;
    menu->keys.push_back("FocusLost");
    menu->SetReachRule([] { return false; });
    menu->SetFocusLossRule([&] { return held; });
    EXPECT_EQ(LoseFocus(), clicked);
    Press("Escape");
    EXPECT_EQ(Tap(0.5f, 0.5f - 600.0f / 1920.0f), "") << "the player's own presses stay refused";
    held = false;
    EXPECT_TRUE(LoseFocus().empty());
    held = true;
    menu->SetEnabled(false);
    EXPECT_TRUE(LoseFocus().empty());
    menu->SetEnabled(true);
    menu->SetFocusLossRule({});  // as any press again
    EXPECT_TRUE(LoseFocus().empty());
}

TEST_F(HalvesFixture, EventsAreRoutedOnce) {
    Down(1, 0.25f, 0.5f);
    Step(3);
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Left"}));
}

TEST_F(UiFixture, SliderFollowsItsFingerAndReportsEachChange) {
    auto& s = AddSlider("Volume", {0, -300}, {600, 80}, 0, 10);  // canvas x -300..300
    const float y = 0.5f + 300.0f / 1920;
    auto x = [](float cx) { return 0.5f + cx / 1080; };
    // The knob's centre travels -262..262 (half the dragged knob in from each end).
    Down(1, x(0), y);           // middle: 5
    Move(1, x(131), y + 0.2f);  // off the track vertically still drags: 7.5
    Move(1, x(131), y);         // no change, no call
    Move(1, x(900), y);         // past the end: clamped to 10
    Up(1, x(-300), y);          // released at the left end: 0
    Step();
    EXPECT_EQ(probe->levels, (std::vector<float>{5, 7.5f, 10, 0}));
    EXPECT_EQ(probe->pings, 4);  // an operation with no argument is called bare
    EXPECT_FLOAT_EQ(s.value, 0);
    EXPECT_FALSE(s.dragging());
    // A finger that went down elsewhere does not drag it by passing over.
    Down(2, x(-500), 0.9f);
    Move(2, x(100), y);
    Up(2, x(100), y);
    Step();
    EXPECT_EQ(probe->pings, 4);
}

// The settings screen's volume bar (780 x 110, its knob 88 across at rest): the whole knob and a
// band round the bar take a press, and a press on the knob at an end stores exactly that end.
TEST_F(UiFixture, SliderTakesPressesOnItsWholeKnobAndStoresItsEndsExactly) {
    auto& s = AddSlider("Music", {0, 345}, {780, 110}, 0, 1);
    const float y = 0.5f - 345.0f / 1920;
    auto x = [](float cx) { return 0.5f + cx / 1080; };
    struct Case {
        float from, cx, dy;  // value before, canvas x, pixels off the bar's centre line
        bool taken;
        float value;
    } cases[] = {
        {1, 390 - 10, 0, true, 1},  // the knob's outer half at volume 1
        {1, 381, 0, true, 1},       // its outer edge
        {0.5f, 390, 0, true, 1},    // the track's right end: 1, not a hair under it
        {0.5f, 420, 0, true, 1},    // just past it, in the band
        {0.5f, -390, 0, true, 0},   // the left end
        {0.5f, -345, 0, true, 0},   // the outer half of the knob at volume 0
        {0.5f, 0, 90, true, 0.5f},  // in the band above the bar
        {0.5f, 200, -90, true, 200.0f / (390 - 52.25f) / 2 + 0.5f},  // below it
        {0.5f, 440, 0, false, 0.5f},                                 // beyond the band
        {0.5f, 0, 100, false, 0.5f},
    };
    for (const auto& c : cases) {
        s.SetValueWithoutNotify(c.from);
        probe->levels.clear();
        Down(1, x(c.cx), y - c.dy / 1920);
        Step();
        EXPECT_EQ(s.dragging(), c.taken) << c.cx << ", " << c.dy;
        Up(1, x(c.cx), y - c.dy / 1920);
        Step();
        EXPECT_FLOAT_EQ(s.value, c.value) << c.cx << ", " << c.dy;
    }
    s.SetValueWithoutNotify(0.5f);
    Down(1, x(388), y);
    Step();
    EXPECT_EQ(s.value, 1.0f);  // exactly
    Move(1, x(-388), y);
    Up(1, x(-388), y);
    Step();
    EXPECT_EQ(s.value, 0.0f);
}

TEST_F(UiFixture, SliderSetValueClampsAndNotifiesOnlyOnChange) {
    auto& s = AddSlider("Volume", {0, 0}, {600, 80}, -1, 1);
    s.SetValue(5);
    s.SetValue(1);
    s.SetValueWithoutNotify(-0.5f);
    EXPECT_EQ(probe->levels, (std::vector<float>{1}));
    EXPECT_FLOAT_EQ(s.value, -0.5f);
    EXPECT_FLOAT_EQ(s.Fraction(), 0.25f);
}

// Keys on a screen with two sliders (music above effects) and a button bound to Escape.
struct SliderKeysFixture : UiFixture {
    Slider* music = nullptr;
    Slider* sfx = nullptr;
    SliderKeysFixture() {
        music = &AddSlider("Music", {0, 200}, {600, 80}, 0, 1);
        sfx = &AddSlider("Sfx", {0, -200}, {600, 80}, 0, 1);
        AddButton("Exit", {0, -700}, {300, 150}).keys = {"Escape"};
        music->value = 0.25f;
        sfx->value = 1;
    }
    void Tap(const std::string& key) {
        Key(T::KeyDown, key);
        Step();
        Key(T::KeyUp, key);
        Step();
    }
};

TEST_F(SliderKeysFixture, ArrowsStepTheFocusedSliderOntoItsSteps) {
    struct Case {
        const char* key;
        float music, sfx;
        const char* focused;
    };
    // From nothing focused: Right takes the first slider and steps it off 0.25 onto the grid.
    // Down, Tab and Up go through every control, the exit button below the sliders too.
    const Case cases[] = {
        {"Right", 0.3f, 1, "Music"}, {"Right", 0.4f, 1, "Music"},   {"Left", 0.3f, 1, "Music"},
        {"Down", 0.3f, 1, "Sfx"},    {"Right", 0.3f, 1, "Sfx"},     {"Left", 0.3f, 0.9f, "Sfx"},
        {"Tab", 0.3f, 0.9f, "Exit"}, {"Right", 0.3f, 0.9f, "Exit"}, {"Tab", 0.3f, 0.9f, "Music"},
        {"Up", 0.3f, 0.9f, "Exit"},  {"Up", 0.3f, 0.9f, "Sfx"},     {"Up", 0.3f, 0.9f, "Music"},
    };
    for (const auto& c : cases) {
        Tap(c.key);
        SCOPED_TRACE(c.key);
        EXPECT_NEAR(music->value, c.music, 1e-5f);
        EXPECT_NEAR(sfx->value, c.sfx, 1e-5f);
        EXPECT_EQ(music->focused(), std::string(c.focused) == "Music");
        EXPECT_EQ(sfx->focused(), std::string(c.focused) == "Sfx");
    }
    // Only real changes are reported: the press at the top end changed nothing.
    EXPECT_EQ(probe->levels.size(), 4u);
    EXPECT_EQ(probe->levels.back(), sfx->value);
}

TEST_F(SliderKeysFixture, AHeldArrowRepeatsAndAFingerMovesTheFocus) {
    Key(T::KeyDown, "Left");
    Step();  // music 0.2
    const int repeatFrames = static_cast<int>(UiSystem::kRepeatDelay * 60) + 1;
    Step(repeatFrames);  // the first repeat: 0.1
    EXPECT_NEAR(music->value, 0.1f, 1e-5f);
    Step(static_cast<int>(UiSystem::kRepeatEvery * 60) + 1);
    EXPECT_NEAR(music->value, 0.0f, 1e-5f);
    Step(60);  // held at the end: nothing more to report
    Key(T::KeyUp, "Left");
    Step();
    EXPECT_EQ(probe->levels, (std::vector<float>{0.2f, 0.1f, 0.0f}));

    // A finger on the effects bar takes the focus; the arrows follow it.
    const float y = 0.5f + 200.0f / 1920;
    Down(1, 0.5f, y);
    Up(1, 0.5f, y);
    Step();
    EXPECT_TRUE(sfx->focused());
    EXPECT_FALSE(music->focused());
    Tap("Right");
    EXPECT_NEAR(sfx->value, 0.6f, 1e-5f);
    // Keys bound to buttons still reach them.
    Tap("Escape");
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Exit", "Up:Exit", "Click:Exit"}));
}

TEST_F(HalvesFixture, KeysBoundToButtonsStayTheirsWhateverHasTheFocus) {
    // As a level's halves: they stand for their keys and the focus passes them by.
    left->focusable = right->focusable = false;
    auto& s = AddSlider("Volume", {0, -600}, {600, 80}, 0, 1);
    s.value = 0.5f;
    const float y = 0.5f + 600.0f / 1920;
    Down(1, 0.5f, y);  // a finger on the slider focuses it (and sets it where it went down)
    Up(1, 0.5f, y);
    Press("Right");
    Step();
    EXPECT_TRUE(s.focused());
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Right", "Up:Right", "Click:Right"}));
    EXPECT_NEAR(s.value, 0.5f, 1e-5f);
    // No button takes Down: the focus moves on, past the bottom to the top.
    Press("Down");
    Step();
    EXPECT_FALSE(s.focused());
    EXPECT_TRUE(menu->focused());
    EXPECT_TRUE(TakeCalls().empty());
    // A slider that goes away lets go of the focus.
    Key(T::KeyDown, "Tab");
    Step();
    EXPECT_TRUE(s.focused());
    s.object().SetActive(false);
    Step();
    EXPECT_FALSE(s.focused());
}

// A pause menu over a level: its dim covers the level's pause button, so the focus stays in
// the menu; the menu's two buttons side by side are one row.
struct DialogFixture : UiFixture {
    Button* pause = nullptr;
    Button* resume = nullptr;
    Button* quit = nullptr;
    Button* dim = nullptr;
    DialogFixture() {
        pause = &AddButton("Pause", {400, 800}, {150, 150});
        pause->keys = {"Escape"};
        dim = &AddButton("Dim", {0, 0}, {1080, 1920}, 10);
        dim->interactable = false;
        resume = &AddButton("Resume", {-200, 0}, {300, 150}, 11);
        resume->keys = {"Return", "Escape"};
        quit = &AddButton("Quit", {200, 0}, {300, 150}, 11);
    }
    void Tap(const std::string& key) {
        Press(key);
        Step();
    }
};

TEST_F(DialogFixture, FocusStaysInTheOpenDialogAndReturnPressesTheFocusedButton) {
    Tap("Down");
    EXPECT_TRUE(resume->focused());
    Tap("Right");
    EXPECT_TRUE(quit->focused());
    Tap("Right");  // nothing further right in the row
    EXPECT_TRUE(quit->focused());
    Tap("Tab");  // wraps past the covered pause button
    EXPECT_TRUE(resume->focused());
    EXPECT_FALSE(pause->focused());
    TakeCalls();
    Tap("Left");
    EXPECT_TRUE(resume->focused());
    Tap("Right");
    // Return goes to the focused button rather than the one bound to it; Escape stays bound.
    Tap("Return");
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Quit", "Up:Quit", "Click:Quit"}));
    Tap("Escape");
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Resume", "Up:Resume", "Click:Resume"}));
    // The dialogue closes: its focus goes with it, and the level's button can have it.
    dim->object().SetActive(false);
    resume->object().SetActive(false);
    quit->object().SetActive(false);
    Step();
    EXPECT_FALSE(quit->focused());
    Tap("Up");
    EXPECT_TRUE(pause->focused());
    Tap("Return");
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Pause", "Up:Pause", "Click:Pause"}));
}

TEST_F(UiFixture, ControlsLoadedFromAScene) {
    world.LoadSceneNow("controls");
    probe = world.FindPath("Probe")->Get<Probe>();
    Press("Return");
    Down(3, 0.5f, 0.5f);
    Up(3, 0.5f, 0.5f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Go", "Up:Go", "Click:Go", "Down:Go", "Up:Go", "Click:Go"}));
    auto* s = world.FindPath("Canvas/Level")->Get<Slider>();
    Down(4, 0.5f + 300.0f / 1080, 0.5f + 400.0f / 1920);  // the slider's right end
    Step();
    EXPECT_FLOAT_EQ(s->value, 100);
    EXPECT_EQ(probe->levels, (std::vector<float>{100}));
}

// Modal layers: while one is up, keys, touches, slider steps and the focus-loss click reach only
// the controls beneath it; presses held behind it when it came up end without a call; the
// topmost of two layers has the input; a layer that is hidden, disabled or gone takes nothing.

// A screen (a full-screen "Play" button on keys 1 and Escape, a pause button for focus loss, a
// volume slider) under a dialogue (a modal layer with an "Ok" button on Return and Escape).
struct ModalFixture : UiFixture {
    Button* play = nullptr;
    Slider* volume = nullptr;
    Object* dialog = nullptr;
    Modal* modal = nullptr;

    ModalFixture() {
        play = &AddButton("Play", {0, 0}, {1080, 1920});
        play->keys = {"1", "Escape"};
        AddButton("Pause", {0, 800}, {100, 100}, 1).keys = {"FocusLost"};
        volume = &AddSlider("Volume", {0, -600}, {600, 80}, 0, 1);
        dialog = &world.CreateObject("Dialog", canvas);
        modal = &dialog->Add<Modal>();
        AddButton("Ok", {0, 0}, {400, 150}, 0, dialog).keys = {"Return", "Escape"};
        dialog->SetActive(false);
        Step();
    }
    void Tap(float x, float y) {
        Down(1, x, y);
        Up(1, x, y);
    }
    // Every bound call of one frame of input.
    Calls Frame(const std::function<void()>& input) {
        input();
        Step();
        return TakeCalls();
    }
};

TEST_F(ModalFixture, WhileALayerIsUpOnlyItsControlsTakeInput) {
    struct Case {
        const char* name;
        std::function<void(ModalFixture&)> input;
        Calls behind, up;  // without the layer, and with it up
    };
    const Calls playTapped{"Down:Play", "Up:Play", "Click:Play"};
    const Calls okTapped{"Down:Ok", "Up:Ok", "Click:Ok"};
    const Case cases[] = {
        {"a key bound only behind", [](ModalFixture& f) { f.Press("1"); }, playTapped, {}},
        {"a key bound in both", [](ModalFixture& f) { f.Press("Escape"); }, playTapped, okTapped},
        {"a touch beside the layer's controls",
         [](ModalFixture& f) { f.Tap(0.2f, 0.1f); },
         playTapped,
         {}},
        {"a touch on its control", [](ModalFixture& f) { f.Tap(0.5f, 0.5f); }, playTapped,
         okTapped},
        {"focus lost",
         [](ModalFixture& f) { f.Push(T::FocusLost, 0, 0, 0); },
         {"Down:Pause", "Up:Pause", "Click:Pause"},
         {}},
    };
    for (const Case& c : cases) {
        dialog->SetActive(false);
        EXPECT_EQ(Frame([&] { c.input(*this); }), c.behind) << c.name;
        dialog->SetActive(true);
        EXPECT_EQ(Frame([&] { c.input(*this); }), c.up) << c.name;
    }
}

TEST_F(ModalFixture, TheSliderBehindALayerIsNeitherSteppedNorDragged) {
    dialog->SetActive(true);
    Press("Right");
    Press("Tab");
    Step();
    EXPECT_EQ(volume->value, 0);
    EXPECT_EQ(world.GetSystem<UiSystem>()->FocusedSlider(), nullptr);
    Down(1, 0.5f, 0.5f + 600.0f / 1920);  // on the track
    Move(1, 0.7f, 0.5f + 600.0f / 1920);
    Up(1, 0.7f, 0.5f + 600.0f / 1920);
    Step();
    EXPECT_EQ(volume->value, 0);
    EXPECT_TRUE(probe->levels.empty());

    dialog->SetActive(false);
    Press("Right");
    Step();
    EXPECT_GT(volume->value, 0) << "with the layer gone the keyboard reaches it again";
}

// A key or a finger already holding a control behind when the layer comes up (the click that
// opened a dialogue, a second key of the same frame) lets go without onUp or onClick.
TEST_F(ModalFixture, PressesHeldBehindWhenItComesUpEndWithoutACall) {
    Key(T::KeyDown, "1");
    Down(2, 0.2f, 0.1f);
    Step();
    EXPECT_EQ(TakeCalls(), (Calls{"Down:Play", "Down:Play"}));
    dialog->SetActive(true);
    Key(T::KeyUp, "1");
    Up(2, 0.2f, 0.1f);
    Step();
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_FALSE(play->pressed());
}

TEST_F(ModalFixture, TheTopmostOfTwoLayersHasTheInput) {
    Object& banner = world.CreateObject("Banner", canvas);
    banner.Add<Modal>().order = 60;
    AddButton("Thanks", {0, 0}, {400, 150}, 0, &banner).keys = {"Return", "Space"};
    modal->order = 500;
    dialog->SetActive(true);
    // The dialogue is older in scene order, yet on top by its order.
    EXPECT_EQ(Frame([&] { Press("Return"); }), (Calls{"Down:Ok", "Up:Ok", "Click:Ok"}));
    EXPECT_EQ(Frame([&] { Press("Space"); }), Calls{});
    world.Destroy(*dialog);
    EXPECT_EQ(Frame([&] { Press("Space"); }), (Calls{"Down:Thanks", "Up:Thanks", "Click:Thanks"}));
}

TEST_F(ModalFixture, ALayerWithACoverIsUpWhileTheCoverIsActiveAndNeverWhenDisabled) {
    dialog->SetActive(true);
    Object& dim = world.CreateObject("Dim", dialog);
    modal->cover = dim.handle();
    dim.SetActive(false);
    EXPECT_FALSE(modal->Up());
    EXPECT_EQ(Frame([&] { Press("1"); }), (Calls{"Down:Play", "Up:Play", "Click:Play"}));
    dim.SetActive(true);
    EXPECT_TRUE(modal->Up());
    EXPECT_EQ(Frame([&] { Press("1"); }), Calls{});
    modal->SetEnabled(false);
    EXPECT_EQ(Frame([&] { Press("1"); }), (Calls{"Down:Play", "Up:Play", "Click:Play"}));
}

}  // namespace
