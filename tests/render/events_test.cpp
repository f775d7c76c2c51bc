/*
 * Checks how EventTranslator turns SDL events into the game's own input. Key and pointer events
 * are appended to an InputQueue, while window matters set flags in WindowSignals. Most tests build
 * SDL events by hand and feed them in order, because the translator remembers which pointers are
 * held from one event to the next. The last test takes real events from SDL's queue, produced by a
 * virtual controller.
 */
#include <gtest/gtest.h>

#include "platform/sdl/SdlEvents.h"
#include "support/KeyEvents.h"

using namespace platform;
using Type = InputEvent::Type;

namespace {

// x and y are in window points. The which field names the mouse; SDL_TOUCH_MOUSEID there marks a
// click that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Unlike the mouse, a finger's x and y are fractions of the window, from 0 to 1. The default touch
// id merely has to differ from SDL_MOUSE_TOUCHID, which marks a touch made from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

// A 540x960 window of 1080x1920 pixels (high DPI): the mouse reports window points.
struct Events : ::testing::Test {
    EventTranslator translator;
    Viewport viewport = Viewport::Fit(1080, 1920, 540, 960);
    InputQueue out;
    WindowSignals signals;

    // Results pile up: neither out nor signals is cleared between calls, and the translator keeps
    // its held pointers. A test that feeds twice must clear out itself if it wants the second
    // batch alone.
    void Feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) translator.Translate(e, viewport, out, signals);
    }
    std::vector<Type> Types() const {
        std::vector<Type> t;
        for (const InputEvent& e : out) t.push_back(e.type);
        return t;
    }
};

// In the 540 by 960 window, 135 / 540 = 0.25 and 720 / 960 = 0.75. Dividing by the 1080 by 1920
// pixel size instead would halve every position.
TEST_F(Events, MouseIsFingerZeroAtGameAreaFractions) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 135, 720), MouseMotion(270, 480),
          MouseButton(SDL_MOUSEBUTTONUP, 540, 960)});
    ASSERT_EQ(Types(), (std::vector{Type::PointerDown, Type::PointerMove, Type::PointerUp}));
    for (const InputEvent& e : out) EXPECT_EQ(e.finger, 0);
    EXPECT_FLOAT_EQ(out[0].x, 0.25f);
    EXPECT_FLOAT_EQ(out[0].y, 0.75f);
    EXPECT_FLOAT_EQ(out[1].x, 0.5f);
    EXPECT_FLOAT_EQ(out[2].y, 1.0f);
}

// Five of the seven events must vanish, or one tap would press a control twice. The finger number
// is 1 because 0 belongs to the mouse.
TEST_F(Events, OneTouchGivesOneDownAndOneUpDespiteSdlSynthesisedEvents) {
    // SDL reports a tap as a touch and again as a mouse click with the touch id; with the
    // mouse-to-touch hint on, a click also comes back as a touch with the mouse id.
    Feed({Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f),
          MouseButton(SDL_MOUSEBUTTONDOWN, 270, 480, SDL_TOUCH_MOUSEID),
          MouseMotion(275, 480, SDL_TOUCH_MOUSEID),
          MouseButton(SDL_MOUSEBUTTONUP, 270, 480, SDL_TOUCH_MOUSEID),
          Finger(SDL_FINGERUP, 42, 0.5f, 0.5f),
          Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
          Finger(SDL_FINGERUP, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)});
    ASSERT_EQ(Types(), (std::vector{Type::PointerDown, Type::PointerUp}));
    EXPECT_EQ(out[0].finger, 1);
    EXPECT_EQ(out[1].finger, 1);
}

// SDL's finger ids can be any number, so the translator maps them to small ones: 9001 becomes 1
// and 77 becomes 2. Once 9001 lifts, finger 5 takes over 1, while 77 keeps 2 for as long as it is
// down.
TEST_F(Events, FingersGetSmallNumbersThatAreReusedOnceLifted) {
    Feed({Finger(SDL_FINGERDOWN, 9001, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 77, 0.9f, 0.9f),
          Finger(SDL_FINGERUP, 9001, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f),
          Finger(SDL_FINGERMOTION, 77, 0.8f, 0.8f)});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].finger, 1);
    EXPECT_EQ(out[1].finger, 2);
    EXPECT_EQ(out[2].finger, 1);  // the up keeps the lifted finger's number
    EXPECT_EQ(out[3].finger, 1);  // then the number is free again
    EXPECT_EQ(out[4].finger, 2);
    EXPECT_FLOAT_EQ(out[4].x, 0.8f);
}

// A move or an up passes only if its pointer went down first, so whoever reads the queue can count
// on a down before them. The right button does not start a press at all.
TEST_F(Events, UnbalancedPointerEventsAreDropped) {
    Feed({MouseMotion(10, 10),                     // hover: no button held
          MouseButton(SDL_MOUSEBUTTONUP, 10, 10),  // up whose down went elsewhere
          MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT),
          Finger(SDL_FINGERUP, 3, 0.5f, 0.5f),  // finger never seen going down
          Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f)});
    EXPECT_TRUE(out.empty());
}

// The touch is at 0.05 * 800 = 40 pixels, left of the centred game area, so its x is negative. It
// is still delivered, neither dropped nor clamped to the edge, and readers of the queue must
// expect fractions outside 0 to 1.
TEST_F(Events, TouchInALetterboxBarFallsOutsideTheGameArea) {
    viewport = Viewport::Fit(800, 600);
    Feed({Finger(SDL_FINGERDOWN, 1, 0.05f, 0.5f)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_LT(out[0].x, 0.0f);
    EXPECT_FLOAT_EQ(out[0].y, 0.5f);
}

TEST_F(Events, KeysUseSdlNamesAndRepeatsAreDropped) {
    struct Case {
        SDL_Keycode sym;
        const char* name;
    };
    const Case cases[] = {{SDLK_LEFT, "Left"},   {SDLK_RIGHT, "Right"},   {SDLK_a, "A"},
                          {SDLK_d, "D"},         {SDLK_ESCAPE, "Escape"}, {SDLK_RETURN, "Return"},
                          {SDLK_SPACE, "Space"}, {SDLK_F11, "F11"}};
    for (const Case& c : cases) {
        out.clear();
        // The middle event is an auto-repeat of a key already down. Three events go in and two
        // come out, so a held key counts as one press.
        Feed({Key(SDL_KEYDOWN, c.sym), Key(SDL_KEYDOWN, c.sym, 1), Key(SDL_KEYUP, c.sym)});
        ASSERT_EQ(Types(), (std::vector{Type::KeyDown, Type::KeyUp})) << c.name;
        EXPECT_EQ(out[0].key, c.name);
        EXPECT_EQ(out[1].key, c.name);
    }
}

// Resizing, gaining focus and quitting are flags for the program and put nothing in the input
// queue. Losing focus, tested next, does both.
TEST_F(Events, WindowMattersBecomeSignals) {
    Feed({Window(SDL_WINDOWEVENT_SIZE_CHANGED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_TRUE(signals.resized);
    EXPECT_TRUE(signals.focusGained);
    EXPECT_FALSE(signals.quit);
    EXPECT_TRUE(out.empty());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Feed({quit});
    EXPECT_TRUE(signals.quit);
}

// FocusLost takes the place of the missing ups: code that tracks pressed pointers has to release
// them when it sees it. The ups that arrive afterwards find no held pointer and are dropped like
// any unbalanced up.
TEST_F(Events, FocusLossIsAnEventAndForgetsHeldPointersWithoutAnUp) {
    Feed({MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f),
          Window(SDL_WINDOWEVENT_FOCUS_LOST), MouseButton(SDL_MOUSEBUTTONUP, 10, 10),
          Finger(SDL_FINGERUP, 4, 0.5f, 0.5f)});
    EXPECT_EQ(Types(), (std::vector{Type::PointerDown, Type::PointerDown, Type::FocusLost}));
    EXPECT_TRUE(signals.focusLost);
    EXPECT_EQ(translator.heldPointers(), 0);
}

}  // namespace

// A controller as SDL reports one (its virtual joystick, so no device is needed): plugged in,
// it is opened; its buttons and stick arrive as the keys they map to; pulled out, it lets go
// and the focus is lost.
struct Controller : ::testing::Test {
    // Lets joystick input through when no window of the program has focus. It is set before the
    // fixture is built, so it is in place when the subsystem starts; the last argument, 0, keeps a
    // value the environment already has.
    static void SetUpTestSuite() { setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 0); }
    // Declared ahead of the translator so that SDL's controller support is running before it is
    // made and, as members are destroyed in reverse, outlives it.
    SdlSubsystem pads{SDL_INIT_GAMECONTROLLER};
    EventTranslator translator;
    Viewport viewport = Viewport::Fit(1080, 1920, 540, 960);
    InputQueue out;
    WindowSignals signals;

    // Values set on the virtual joystick take effect at the next update, which turns them into
    // queued events. The loop then empties the queue.
    void Pump() {
        SDL_GameControllerUpdate();
        for (SDL_Event e; SDL_PollEvent(&e);) translator.Translate(e, viewport, out, signals);
    }
};

TEST_F(Controller, VirtualControllerIsPickedUpPlaysAndPausesWhenPulled) {
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump();
    ASSERT_EQ(translator.connectedPads(), 1);
    // SDL counts opens of the same controller, so this handle shares the device with the one the
    // translator opened, and resetting it later does not close the translator's.
    SdlPtr<SDL_GameController> mine{SDL_GameControllerOpen(index)};  // to press its buttons
    ASSERT_TRUE(mine);
    SDL_Joystick* joy = SDL_GameControllerGetJoystick(mine.get());
    // Press and release need a Pump each: set back to 0 before an update, the button would never
    // be seen as down.
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    Pump();
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
    Pump();
    // -32768 is the stick pushed fully left, which arrives as the key "Left". It is never centred
    // again, so this key and "Pause" are still down when the controller is pulled out.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Pump();
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_START, 1);
    Pump();
    EXPECT_EQ(test_support::KeyEvents(out),
              (std::vector<std::string>{"down Right", "up Right", "down Left", "down Pause"}));
    out.clear();
    mine.reset();
    SDL_JoystickDetachVirtual(index);
    Pump();
    // Each key still held gets its up before the focus is lost. "Right" was already released, so
    // no second up comes for it.
    EXPECT_EQ(test_support::KeyEvents(out),
              (std::vector<std::string>{"up Left", "up Pause", "focus lost"}));
    EXPECT_EQ(translator.connectedPads(), 0);
}
