#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "platform/sdl/OffscreenRenderer.h"
#include "platform/sdl/PresentHints.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowIcon.h"
#include "support/MallocCount.h"
#include "support/WindowPixels.h"

using namespace platform;
using test_support::Shown;

namespace {

// SDL's dummy video driver has a screen and windows but draws nowhere: the desktop path runs
// headless. ctest sets it; this also makes the binary headless when run by hand.
struct WindowTest : ::testing::Test {
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }
    static WindowOptions Hidden() {
        WindowOptions o;
        o.hidden = true;
        return o;
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The window's pixels lost, as the display tells it.
    void Expose(SdlWindow& window) {
        SDL_Event exposed{};
        exposed.type = SDL_WINDOWEVENT;
        exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
        exposed.window.windowID = SDL_GetWindowID(window.native());
        Push(exposed);
        InputQueue input;
        EXPECT_TRUE(window.PollEvents(input).exposed);
    }
};

TEST_F(WindowTest, OpensPortraitWithinTheScreenAndLetterboxes) {
    SdlWindow window(Hidden());
    EXPECT_STREQ(SDL_GetWindowTitle(window.native()), "Lane Dash");
    int w = 0, h = 0;
    SDL_GetWindowSize(window.native(), &w, &h);
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0);
    EXPECT_LE(h, screen.h);
    EXPECT_NEAR(double(w) / h, 9.0 / 16.0, 0.01);
    const Viewport& v = window.viewport();
    EXPECT_FALSE(v.empty());
    EXPECT_LE(v.gameArea().w, v.outputWidth());
    EXPECT_LE(v.gameArea().h, v.outputHeight());
}

// The first frame shows before the game controllers start (SDL searching the system's input
// devices is a good part of a launch); they start with it, and a pad plugged in is then
// reported at the next events as at any start.
TEST_F(WindowTest, StartsTheControllersOnceTheFirstFrameIsUp) {
    SdlWindow window(Hidden());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    DrawList list;
    window.Present(list);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), Uint32(SDL_INIT_GAMECONTROLLER));
}

// A window's renderer queues its drawing (SDL's batching) in memory it grows when a frame queues
// more than any before. Once the first frames are up, a frame far busier than they were (a
// crowd of circles, each a copy of a disc, with nothing in between that runs the queue) takes
// nothing from the heap.
TEST_F(WindowTest, AFrameBusierThanAnyBeforeTakesNothingFromTheHeap) {
    if (!malloc_count::Available()) GTEST_SKIP() << "a sanitizer owns malloc in this build";
    SdlWindow window(Hidden());
    DrawList list;
    list.AddCircle(DrawSpace::Ui, {540, 960}, 20, Color{1, 0.2f, 0.6f, 1});
    for (int i = 0; i < 3; ++i) window.Present(list);
    list.Clear();
    for (int i = 0; i < 240; ++i)
        list.AddCircle(DrawSpace::Ui, {float(40 + i % 30 * 33), float(100 + i / 30 * 80)}, 20,
                       Color{1, 0.2f, 0.6f, 1});
    const long long before = malloc_count::Total();
    window.Present(list);
    EXPECT_EQ(malloc_count::Total() - before, 0);
}

// A player may name SDL's renderer (SDL_RENDER_DRIVER), and SDL then stops queueing drawing, for
// programs that mix in GL calls of their own. The game makes none: however its renderer was
// chosen, a frame's drawing waits in SDL's queue until the queue is run (at the present, or
// before the engine writes into the window's surface itself).
TEST_F(WindowTest, QueuesItsDrawingWhenThePlayerNamesTheRenderer) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SdlWindow window(Hidden());
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* r = SDL_GetRenderer(window.native());
    ASSERT_TRUE(IsSoftwareRenderer(r));
    SDL_Surface* surface = SDL_GetWindowSurface(window.native());
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
    ASSERT_EQ(SDL_FillRect(surface, nullptr, black), 0);
    auto corner = [&] { return *static_cast<const Uint32*>(surface->pixels); };
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    ASSERT_EQ(SDL_RenderFillRect(r, nullptr), 0);
    EXPECT_EQ(corner(), black);  // queued
    ASSERT_EQ(SDL_RenderFlush(r), 0);
    EXPECT_EQ(corner(), white);
}

// What the window asks of SDL before its renderer is made: batched drawing everywhere, and on
// X11 the software renderer's surface shown as X shows pixels (not through a GL renderer of
// SDL's); elsewhere SDL's own way of showing it stays. A player's own setting always wins.
TEST(PresentHints, AskForBatchingEverywhereAndXsOwnSurfaceOnlyOnX11) {
    const char* const batching = SDL_HINT_RENDER_BATCHING;
    const char* const framebuffer = SDL_HINT_FRAMEBUFFER_ACCELERATION;
    if (std::getenv(batching) || std::getenv(framebuffer)) GTEST_SKIP() << "set from outside";
    struct Case {
        const char* driver;
        const char* framebuffer;  // what SDL is left with; nullptr: its default
    };
    for (const Case& c : {Case{"x11", "0"}, Case{"wayland", nullptr}, Case{"dummy", nullptr},
                          Case{nullptr, nullptr}}) {
        SCOPED_TRACE(c.driver ? c.driver : "no driver");
        SDL_ResetHint(batching);
        SDL_ResetHint(framebuffer);
        SetPresentHints(c.driver);
        EXPECT_STREQ(SDL_GetHint(batching), "1");
        EXPECT_STREQ(SDL_GetHint(framebuffer), c.framebuffer);
    }
    // The player's own, set before.
    SDL_ResetHint(batching);
    SDL_ResetHint(framebuffer);
    SDL_SetHint(batching, "0");
    SDL_SetHint(framebuffer, "1");
    SetPresentHints("x11");
    EXPECT_STREQ(SDL_GetHint(batching), "0");
    EXPECT_STREQ(SDL_GetHint(framebuffer), "1");
    SDL_ResetHint(batching);
    SDL_ResetHint(framebuffer);
}

// The window has a largest size: asked for more, it stays within it; made bigger from outside
// (a window manager or a tool that ignores the limit), it is taken back at the next poll.
TEST_F(WindowTest, StaysWithinItsLargestSize) {
    WindowOptions o = Hidden();
    o.maxSidePixels = 600;
    SdlWindow window(o);
    EXPECT_LE(window.maxSidePixels(), 600);
    const auto size = [&] {
        int w = 0, h = 0;
        SDL_GetWindowSize(window.native(), &w, &h);
        return std::pair{w, h};
    };
    SDL_SetWindowSize(window.native(), 32767, 32767);
    EXPECT_LE(size().first, window.maxSidePixels());
    EXPECT_LE(size().second, window.maxSidePixels());

    SDL_SetWindowMaximumSize(window.native(), 30000, 30000);  // as if no one kept to it
    SDL_SetWindowSize(window.native(), 700, 2000);
    ASSERT_EQ(size(), (std::pair{700, 2000}));
    InputQueue q;
    EXPECT_TRUE(window.PollEvents(q).resized);
    EXPECT_EQ(size(), (std::pair{600, 600}));
    DrawList list;
    window.Present(list);
    EXPECT_LE(window.viewport().outputHeight(), 600);

    // The shipped limit is far beyond any screen, and no renderer reports less than 2048.
    EXPECT_GE(SdlWindow(Hidden()).maxSidePixels(), 2048);
    EXPECT_LE(SdlWindow(Hidden()).maxSidePixels(), 8192);
}

TEST_F(WindowTest, PollTranslatesQueuedEventsAndReportsQuit) {
    SdlWindow window(Hidden());
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // whatever opening the window queued
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    int w = 0, h = 0;
    SDL_GetWindowSize(window.native(), &w, &h);
    down.button.x = w / 2;
    down.button.y = h / 2;
    Push(down);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_LEFT;
    Push(key);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);

    InputQueue input;
    const WindowSignals s = window.PollEvents(input);
    EXPECT_TRUE(s.quit);
    ASSERT_EQ(input.size(), 2u);
    EXPECT_EQ(input[0].type, InputEvent::Type::PointerDown);
    EXPECT_NEAR(input[0].x, 0.5f, 0.01f);
    EXPECT_NEAR(input[0].y, 0.5f, 0.01f);
    EXPECT_EQ(input[1].key, "Left");
}

TEST_F(WindowTest, PresentsFramesAndKeepsSettings) {
    SdlWindow window(Hidden());
    window.SetTargetFps(0);  // no waiting in a test
    DrawList list;
    list.AddText(DrawSpace::Ui, "Hola", {540, 960}, {800, 200}, TextStyle{80}, Color::White());
    window.Present(list);
    window.Present(list);
    EXPECT_EQ(window.renderer().textCache().stats().glyphsRasterised, 4u);  // H, o, l, a once

    Display display;
    display.targetFrameRate = 30;
    display.orientation = Orientation::Landscape;
    window.Apply(display);
    EXPECT_EQ(window.targetFps(), 30);
    EXPECT_EQ(window.orientation(), Orientation::Landscape);

    const bool before = window.fullscreen();
    window.ToggleFullscreen();
    window.ToggleFullscreen();
    EXPECT_EQ(window.fullscreen(), before);
}

TEST_F(WindowTest, SoftwareRendererWritesRectanglesIntoTheWindowAsSdlWould) {
    // The dummy driver's window has no GPU: SDL's software renderer draws into its surface, and
    // the engine writes the clear and the rectangles there itself. The picture must be what SDL
    // draws on its own, here an offscreen surface of the same size with SDL doing the fills.
    SdlWindow window(Hidden());
    window.SetTargetFps(0);
    int directs = 0;
    window.renderer().OnDirect([&](auto&&...) { ++directs; });
    DrawList list;
    list.SetBackground(Color{0.2f, 0.1f, 0.3f, 1});
    list.AddRect(DrawSpace::Ui, {100, 500}, {700, 900}, Color{1.0f, 0.2f, 0.6f, 1});
    list.AddRect(DrawSpace::Ui, {540, 960}, {1300, 300}, Color{0.05f, 0.03f, 0.1f, 0.6f});
    window.Present(list);
    SDL_RendererInfo info;
    ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(window.native()), &info), 0);
    if (!(info.flags & SDL_RENDERER_SOFTWARE)) GTEST_SKIP() << "not the software renderer";
    // Both rectangles, and the clear: in pieces around the opaque one, which is drawn first.
    EXPECT_GE(directs, 3);

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(window.native()), &w, &h);
    std::vector<std::uint8_t> shown(std::size_t(w * h * 4));
    ASSERT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(window.native()), nullptr,
                                   SDL_PIXELFORMAT_RGBA32, shown.data(), w * 4),
              0)
        << SDL_GetError();
    OffscreenRenderer sdl(w, h);
    sdl.renderer().SetBlendTarget(nullptr);
    sdl.Render(list);
    const RgbaImage want = sdl.ReadPixels();
    ASSERT_EQ(want.pixels.size(), shown.size());
    int differ = 0;
    for (std::size_t i = 0; i < shown.size(); i += 4)
        differ += shown[i] != want.pixels[i] || shown[i + 1] != want.pixels[i + 1] ||
                  shown[i + 2] != want.pixels[i + 2];
    EXPECT_EQ(differ, 0);
}

// A font read on a thread of its own, as the desktop loop reads it while the window opens,
// handed to the window through its options.
struct FontOnThread {
    std::promise<std::unique_ptr<FontFace>> font;
    std::thread reader;
    explicit FontOnThread(const std::string& file)
        : reader([this, file] {
              try {
                  font.set_value(std::make_unique<FontFace>(file));
              } catch (...) {
                  font.set_exception(std::current_exception());
              }
          }) {}
    ~FontOnThread() { reader.join(); }
    WindowOptions Options() {
        WindowOptions o;
        o.hidden = true;
        o.font = [ready = std::make_shared<std::future<std::unique_ptr<FontFace>>>(
                      font.get_future())] { return ready->get(); };
        return o;
    }
};

std::string WindowFailure(const WindowOptions& o) {
    try {
        SdlWindow window(o);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(WindowTest, AFontReadOnAnotherThreadDrawsAndFailsAsOneTheWindowReads) {
    DrawList list;
    list.SetBackground(Color{0.1f, 0.1f, 0.2f, 1});
    list.AddText(DrawSpace::Ui, "Lane Dash", {540, 700}, {1000, 200}, TextStyle{120},
                 Color::White());
    list.AddText(DrawSpace::Ui, "Jugar ñ 123", {540, 1100}, {1000, 200}, TextStyle{70},
                 Color{1, 0.8f, 0.2f, 0.7f});
    std::vector<std::uint8_t> own;
    {
        SdlWindow window(Hidden());
        window.SetTargetFps(0);
        window.Present(list);
        own = Shown(window);
    }
    FontOnThread reader(DefaultFontFile());
    SdlWindow window(reader.Options());
    window.SetTargetFps(0);
    window.Present(list);
    EXPECT_TRUE(Shown(window) == own);
    // L a n e D s h, then J u g a r ñ 1 2 3 at another size
    EXPECT_EQ(window.renderer().textCache().stats().glyphsRasterised, 16u);

    // A font that cannot be read stops the window with the same message either way.
    WindowOptions direct = Hidden();
    direct.fontFile = "/no/such/font.ttf";
    const std::string said = WindowFailure(direct);
    EXPECT_NE(said.find("cannot read font file /no/such/font.ttf"), std::string::npos) << said;
    FontOnThread missing("/no/such/font.ttf");
    EXPECT_EQ(WindowFailure(missing.Options()), said);
}

void Scene(DrawList& list, Color panel) {
    list.Clear();
    list.SetBackground(Color{0.1f, 0.1f, 0.2f, 1});
    list.AddRect(DrawSpace::Ui, {540, 960}, {1080, 1920}, Color{0.02f, 0.03f, 0.1f, 0.6f});
    list.AddRoundRect(DrawSpace::Ui, {540, 900}, {800, 600}, 40, panel);
    list.AddText(DrawSpace::Ui, "Pausa", {540, 900}, {700, 200}, TextStyle{90}, Color::White());
}

TEST_F(WindowTest, KeepsAnUnchangedFrameOnScreenAndDrawsAChangedOne) {
    SdlWindow window(Hidden());
    window.SetTargetFps(0);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const Color blue{0.1f, 0.5f, 0.9f, 1}, red{0.9f, 0.2f, 0.1f, 1};
    auto frame = [&](Color panel) {
        Scene(window.NextList(), panel);
        window.PresentNext();
    };
    for (int i = 0; i < 3; ++i) frame(blue);  // the first frames are always drawn
    EXPECT_EQ(window.framesKept(), 0);
    for (int i = 0; i < 3; ++i) frame(blue);
    EXPECT_EQ(window.framesKept(), 3);
    const std::vector<std::uint8_t> kept = Shown(window);
    // The kept picture is the one drawing the frame again gives.
    DrawList again;
    Scene(again, blue);
    window.Present(again);
    EXPECT_EQ(Shown(window), kept);

    frame(red);  // changed: drawn
    EXPECT_EQ(window.framesKept(), 3);
    EXPECT_NE(Shown(window), kept);
    frame(red);
    EXPECT_EQ(window.framesKept(), 4);

    // The window's pixels lost: the same frame is drawn anew.
    Expose(window);
    frame(red);
    EXPECT_EQ(window.framesKept(), 4);
    frame(red);
    EXPECT_EQ(window.framesKept(), 5);
}

// A frame like the death screen's: lanes, a border that changes colour every frame under a
// full-screen dim, obstacles, a translucent card with text and a disc.
void DeathLike(DrawList& list, float t, float cameraY) {
    list.Clear();
    list.SetBackground(Color{0.04f, 0.06f, 0.16f, 1});
    list.SetCamera({{0, cameraY}, 20});
    for (float x : {-3.0f, 0.0f, 3.0f})
        list.AddRect(DrawSpace::World, {x, 0}, {2.9f, 20}, Color{0.08f, 0.1f, 0.24f, 1}, -90);
    list.AddOutline(DrawSpace::World, {0, 0}, {10.9f, 19.7f}, 0.16f,
                    Color{0.5f + t, 0.5f - t, 0, 1}, -50);
    list.AddRoundRect(DrawSpace::World, {3, 9.3f}, {2.7f, 0.9f}, 0.25f, Color{1, 0.18f, 0.58f, 1},
                      5);
    list.AddCircle(DrawSpace::Ui, {1040, 140}, 70, Color{0.18f, 0.2f, 0.3f, 0.45f}, 30);
    list.AddRect(DrawSpace::Ui, {540, 960}, {1080, 1920}, Color{0.02f, 0.03f, 0.1f, 0.7f}, 60);
    list.AddRoundRect(DrawSpace::Ui, {540, 1110}, {560, 170}, 50, Color{1, 0.82f, 0.25f, 1}, 61);
    list.AddText(DrawSpace::Ui, "Retry", {540, 1110}, {540, 160}, TextStyle{90},
                 Color{0.04f, 0.06f, 0.16f, 1}, 62);
}

// Drawn in part, a frame has the pixels of drawing it whole (a window of its own drawing every
// frame whole); a frame that changed more than a few small commands is drawn whole; and so is
// one whose picture on screen may be lost (the window exposed).
TEST_F(WindowTest, AFrameWhoseBorderAloneChangedIsDrawnInPartWithTheWholeFramesPixels) {
    SdlWindow window(Hidden()), whole(Hidden());
    window.SetTargetFps(0);
    whole.SetTargetFps(0);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    DrawList reference;
    auto frame = [&](float t, float cameraY = 0) {
        DeathLike(window.NextList(), t, cameraY);
        window.PresentNext();
        DeathLike(reference, t, cameraY);
        whole.Present(reference);
        ASSERT_EQ(Shown(window), Shown(whole)) << "at " << t;
    };
    for (int i = 0; i < 3; ++i) frame(0);  // the first frames are always drawn
    EXPECT_EQ(window.framesDrawnInPart(), 0);
    for (int i = 1; i <= 5; ++i) frame(0.05f * float(i));
    EXPECT_EQ(window.framesDrawnInPart(), 5);
    EXPECT_EQ(window.framesKept(), 0);

    frame(0.3f, 0.5f);  // the camera moved as well: all of the field
    frame(0.3f, 1);     // and on
    EXPECT_EQ(window.framesDrawnInPart(), 5);
    frame(0.35f, 1);
    EXPECT_EQ(window.framesDrawnInPart(), 6);

    Expose(window);
    frame(0.4f, 1);
    EXPECT_EQ(window.framesDrawnInPart(), 6);
    frame(0.45f, 1);
    EXPECT_EQ(window.framesDrawnInPart(), 7);
}

TEST(WindowIcon, IsARoundedBrightSquareWithClearCorners) {
    const RgbaImage icon = MakeWindowIcon(64);
    ASSERT_EQ(icon.width, 64);
    EXPECT_EQ(icon.at(0, 0).a, 0);
    EXPECT_EQ(icon.at(63, 63).a, 0);
    EXPECT_EQ(icon.at(32, 8).a, 255);  // solid inside
    EXPECT_GT(icon.at(8, 32).r, 200);  // bright body in the left lane
    // The dot in the middle lane is white.
    const Rgba8 dot = icon.at(32, 45);
    EXPECT_GT(dot.g, 240);
    EXPECT_GT(dot.b, 240);
}

}  // namespace
