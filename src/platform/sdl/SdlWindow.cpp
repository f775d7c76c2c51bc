#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <thread>

#include "platform/sdl/PresentHints.h"
#include "platform/sdl/WindowIcon.h"

namespace platform {
namespace {

// Keeps 9:16 and leaves room for the desktop's own panels.
void FitToScreen(int& w, int& h) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float limit = std::min(float(usable.h) * 0.92f / float(h), float(usable.w) / float(w));
    if (limit >= 1.0f) return;
    h = std::max(1, int(float(h) * limit));
    w = std::max(1, h * 9 / 16);
}

SdlPtr<SDL_Window> MakeWindow(const WindowOptions& o) {
    int w = std::max(o.width, 1), h = std::max(o.height, 1);
    FitToScreen(w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SdlPtr<SDL_Window> window{SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                               SDL_WINDOWPOS_CENTERED, w, h, flags)};
    if (!window) throw SdlError("cannot open the window");
    // Small enough to squeeze, big enough that text stays legible.
    SDL_SetWindowMinimumSize(window.get(), 180, 320);
    return window;
}

SdlPtr<SDL_Renderer> MakeRenderer(SDL_Window* window, bool vsync) {
    SetPresentHints(SDL_GetCurrentVideoDriver());
    const Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SdlPtr<SDL_Renderer> r{SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags)};
    if (!r) r.reset(SDL_CreateRenderer(window, -1, flags));  // any renderer will do
    if (!r) r.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (!r) throw SdlError("cannot make a renderer for the window");
    return r;
}

std::unique_ptr<SdlSubsystem> StartControllers() {
    try {
        return std::make_unique<SdlSubsystem>(SDL_INIT_GAMECONTROLLER);
    } catch (const SdlError&) {
        return nullptr;
    }
}

}  // namespace

SdlWindow::SdlWindow(const WindowOptions& options)
    : window_(MakeWindow(options)),
      renderer_(MakeRenderer(window_.get(), options.vsync)),
      draw_(renderer_.get(),
            options.font ? options.font() : std::make_unique<FontFace>(options.fontFile)),
      fullscreen_(options.fullscreen),
      maxSide_(std::max(1, options.maxSidePixels)) {
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
             (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    software_ = IsSoftwareRenderer(renderer_.get());
    if (info.max_texture_width > 0) maxSide_ = std::min(maxSide_, info.max_texture_width);
    if (info.max_texture_height > 0) maxSide_ = std::min(maxSide_, info.max_texture_height);
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0) refreshRate_ = mode.refresh_rate;
    LimitSize();
    RefreshViewport();
    // The game's content is still loading on another thread (the desktop loop): what the first
    // text drawn needs is made now rather than in the first frame.
    draw_.textCache().Warm();
}

void SdlWindow::LimitSize() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    if (ww <= 0 || wh <= 0) return;
    // Pixels per window point (2 on a high-density display), at least 1.
    const double ratio = std::max({1.0, double(ow) / ww, double(oh) / wh});
    const int most = std::max(1, int(maxSide_ / ratio));
    SDL_SetWindowMaximumSize(window_.get(), most, most);
    // The window manager keeps to the maximum; a resize from outside it (a tool, a window
    // manager that ignores it) is taken back here.
    if (ww > most || wh > most)
        SDL_SetWindowSize(window_.get(), std::min(ww, most), std::min(wh, most));
}

// What the first frame does not need comes after it is up, so the game shows sooner: the game
// controllers (SDL looks through the system's input devices; a pad already plugged in is
// reported as added at the next events, as at any start) and the window's icon.
void SdlWindow::FinishStart() {
    pads_ = StartControllers();
    SetIcon(MakeWindowIcon());
    FrameTexture();  // now, rather than at the first frame drawn in part, in the middle of play
}

// With a GPU the window's pixels are gone after a present: a frame drawn in part is drawn into
// a texture that keeps them. False where there is none (no render targets, or SDL's software
// renderer, whose window surface keeps them itself).
bool SdlWindow::FrameTexture() {
    if (software_ || !SDL_RenderTargetSupported(renderer_.get())) return false;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
    if (frame_ && w == frameW_ && h == frameH_) return true;
    frameHolds_ = false;
    frame_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_TARGET, w, h));
    if (!frame_) return false;
    SDL_SetTextureBlendMode(frame_.get(), SDL_BLENDMODE_NONE);
    frameW_ = w, frameH_ = h;
    return true;
}

bool SdlWindow::Oversized() const {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
    return ow > maxSide_ || oh > maxSide_;
}

void SdlWindow::RefreshViewport() {
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &ow, &oh);
    SDL_GetWindowSize(window_.get(), &ww, &wh);
    viewport_ = Viewport::Fit(ow, oh, ww, wh);
}

WindowSignals SdlWindow::PollEvents(InputQueue& out) {
    WindowSignals signals;
    // High-DPI moves between monitors change the pixel size without a resize of the window.
    RefreshViewport();
    for (SDL_Event e; SDL_PollEvent(&e);) {
        // A texture's pixels may be lost with these (Direct3D's device reset).
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
            frameHolds_ = false;
        WindowSignals these;
        events_.Translate(e, viewport_, out, these);
        if (these.resized) {
            LimitSize();
            RefreshViewport();  // later events in this batch use the new size
        }
        signals.quit |= these.quit;
        signals.focusLost |= these.focusLost;
        signals.focusGained |= these.focusGained;
        signals.resized |= these.resized;
        signals.exposed |= these.exposed;
    }
    if (signals.resized || signals.exposed) redraw_ = true;
    return signals;
}

void SdlWindow::Present(const DrawList& list) {
    RefreshViewport();
    // Too big to draw into safely, for the moment a resize back takes: the last picture stays.
    if (Oversized()) return Rest();
    // With no GPU the software renderer draws into the window's own surface: rectangles and the
    // clear are then written straight into it, as offscreen. Asked each frame, since a resize
    // gives the window a new surface.
    if (software_) draw_.SetBlendTarget(SDL_GetWindowSurface(window_.get()));
    draw_.Draw(list, viewport_);
    frameHolds_ = false;
    SDL_RenderPresent(renderer_.get());
    shownViewport_ = viewport_;
    if (framesDrawn_++ == 0) FinishStart();
    redraw_ = false;
    Pace();
}

DrawList& SdlWindow::NextList() {
    next_ ^= 1;
    return lists_[next_];
}

void SdlWindow::PresentNext() {
    const DrawList& list = lists_[next_];
    const DrawList& shown = lists_[next_ ^ 1];
    RefreshViewport();
    if (CanKeep(list, shown)) return Rest();
    const bool few = Settled() && draw_.FindChanges(list, shown, viewport_);
    fewInRow_ = few ? fewInRow_ + 1 : 0;
    // With a GPU the first frame of a run of them is drawn whole into the texture and copied,
    // and every one after it copied whole: a run pays only from its fourth frame or so on, so
    // it is taken up once it has lasted that long (a scene changing a little for a frame or two
    // now and then would pay more than it saves).
    constexpr int kRunBeforeTexture = 4;
    const bool run = few && (software_ || frameHolds_ || fewInRow_ > kRunBeforeTexture);
    if (run && DrawInPart(list)) return;
    Present(list);
}

// The picture on screen is the one shown last, drawn at the size it has now. The first frames
// are always drawn: the renderer makes its discs and text atlas after them.
bool SdlWindow::Settled() const {
    constexpr int kSettleFrames = 3;
    return !redraw_ && framesDrawn_ >= kSettleFrames && viewport_ == shownViewport_;
}

bool SdlWindow::CanKeep(const DrawList& list, const DrawList& shown) const {
    return Settled() && list.SameDrawing(shown);
}

// The changes FindChanges found, drawn over the picture on screen and shown.
bool SdlWindow::DrawInPart(const DrawList& list) {
    if (Oversized()) return false;
    if (software_) {
        draw_.SetBlendTarget(SDL_GetWindowSurface(window_.get()));
        draw_.DrawChanges(list, viewport_);
    } else {
        if (!FrameTexture()) return false;
        SDL_SetRenderTarget(renderer_.get(), frame_.get());
        // The first frame of a run drawn whole into the texture.
        if (frameHolds_)
            draw_.DrawChanges(list, viewport_);
        else
            draw_.Draw(list, viewport_);
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        SDL_RenderCopy(renderer_.get(), frame_.get(), nullptr, nullptr);
        frameHolds_ = true;
    }
    ++framesInPart_;
    SDL_RenderPresent(renderer_.get());
    shownViewport_ = viewport_;
    Pace();
    return true;
}

// A frame kept on screen takes as long as a shown one: the limiter's next start when it is in
// charge, else a period of the display (or of the target rate) after the last present.
void SdlWindow::Rest() {
    ++framesKept_;
    rested_ = true;
    const auto now = FramePacer::Clock::now();
    if (LimiterInCharge()) {
        const auto next = pacer_.NextFrameStart(now);
        if (next > now) std::this_thread::sleep_until(next);
    } else {
        const int hz = refreshRate_ > 0 ? refreshRate_ : 60;
        const auto period =
            pacer_.period() > FramePacer::Clock::duration::zero()
                ? pacer_.period()
                : std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::seconds(1)) /
                      hz;
        std::this_thread::sleep_until(lastPresent_ + period);
    }
    lastPresent_ = FramePacer::Clock::now();
}

bool SdlWindow::LimiterInCharge() const {
    if (!vsync_) return true;
    // Vsync at 60 Hz would not hold a lower target rate on its own.
    return refreshRate_ > 0 && targetFps() > 0 && targetFps() * 10 < refreshRate_ * 9;
}

void SdlWindow::Pace() {
    const auto now = FramePacer::Clock::now();
    // A present after a kept frame may find the display's next refresh near: it is not timed.
    if (vsync_ && pacer_.period() > FramePacer::Clock::duration::zero() && !rested_) {
        // A present that returns well inside a refresh period did not wait for the display.
        // Several in a row mean vsync is not happening here, and the limiter takes over.
        const bool tooSoon = now - lastPresent_ < pacer_.period() / 2;
        fastPresents_ = tooSoon ? fastPresents_ + 1 : 0;
        if (fastPresents_ >= 30) vsync_ = false;
    }
    rested_ = false;
    lastPresent_ = now;
    if (!LimiterInCharge()) return;
    const auto next = pacer_.NextFrameStart(now);
    if (next > now) std::this_thread::sleep_until(next);
    lastPresent_ = FramePacer::Clock::now();
}

void SdlWindow::SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
    RefreshViewport();
}

void SdlWindow::Apply(const Display& display) {
    if (display.targetFrameRate != targetFps()) SetTargetFps(display.targetFrameRate);
    if (display.fullscreen != fullscreen_) SetFullscreen(display.fullscreen);
    SetOrientation(display.orientation);
}

void SdlWindow::SetIcon(const RgbaImage& icon) {
    if (icon.empty()) return;
    // SDL copies the pixels, so the surface can borrow the image's for the call.
    SdlPtr<SDL_Surface> surface{SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_RGBA32)};
    if (surface) SDL_SetWindowIcon(window_.get(), surface.get());
}

void SdlWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_.get(), title.c_str());
}

}  // namespace platform
