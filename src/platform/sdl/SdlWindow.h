#pragma once
// The desktop window: portrait 9:16, resizable, high-DPI aware, the game letterboxed in it at
// any size. Vsync paces frames where the display gives it; otherwise (or when it turns out not
// to block, as on some virtual displays and minimised windows) a frame limiter holds the target
// rate.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Display.h"
#include "platform/core/Input.h"
#include "platform/render/DrawList.h"
#include "platform/render/FramePacer.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Viewport.h"
#include "platform/sdl/FontFile.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

struct WindowOptions {
    std::string title = "Lane Dash";
    // Logical size (window points); shrunk, keeping 9:16, to fit the screen's usable height.
    int width = 540, height = 960;
    bool vsync = true;
    bool fullscreen = false;
    bool hidden = false;  // for tests: a window that never shows
    // The largest side, in pixels, of a window the game draws into, or the renderer's largest
    // texture side when it reports a smaller one. A bigger drawable is nothing a phone-shaped
    // game needs, and some drivers crash on one (Mesa's software rasteriser at 32767 x 32767).
    // The window cannot be made bigger, a resize past it from outside is taken back, and until
    // it is, frames are not drawn.
    int maxSidePixels = 8192;
    std::string fontFile = DefaultFontFile();
    // Where the window's text gets its font, when given: a font made elsewhere (the desktop
    // loop reads it on its loading thread while the window opens). Else it reads fontFile.
    // It is called once; what it throws, the window's constructor throws.
    std::function<std::unique_ptr<FontFace>()> font;
};

class SdlWindow {
public:
    // Throws std::runtime_error (SdlError) when SDL cannot make the window or its renderer.
    explicit SdlWindow(const WindowOptions& options = {});
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Everything waiting in SDL's queue, translated; see SdlEvents.h.
    WindowSignals PollEvents(InputQueue& out);
    // Draws the list, shows it, then waits as the frame limiter says (when it is in charge).
    void Present(const DrawList& list);
    // The game loop's way: the list to fill for this frame (the window keeps the one shown
    // before it), then PresentNext. A frame that draws the very same picture as the one on
    // screen, at the same size, is not drawn again: the window keeps showing it and the frame
    // waits out its period instead, as a present would have. A frame that differs from it in a
    // few small commands only (the death screen's border changing colour under its dim) is
    // drawn again only where they were and are, over the picture before: the window's own
    // surface on the software renderer, else a texture the frame is drawn into and copied from
    // (once a few such frames have come in a row, the next drawn into it whole). The pixels
    // are those of drawing it whole.
    DrawList& NextList();
    void PresentNext();
    // Frames PresentNext kept on screen rather than drew, and those it drew in part.
    long framesKept() const { return framesKept_; }
    long framesDrawnInPart() const { return framesInPart_; }

    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
    // Fullscreen at the desktop's resolution: no mode switch, instant to toggle.
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

    void SetTargetFps(int fps) { pacer_.SetTargetFps(fps); }
    int targetFps() const { return pacer_.targetFps(); }
    // Kept for the game to read back; a desktop window is portrait whatever is asked.
    void SetOrientation(Orientation o) { orientation_ = o; }
    Orientation orientation() const { return orientation_; }
    // The game's display settings: target rate, fullscreen, orientation.
    void Apply(const Display& display);

    void SetIcon(const RgbaImage& icon);
    void SetTitle(const std::string& title);

    // True while the display's vsync is pacing frames (false: the frame limiter is).
    bool vsync() const { return vsync_; }
    const Viewport& viewport() const { return viewport_; }
    SdlRenderer& renderer() { return draw_; }
    SDL_Window* native() const { return window_.get(); }
    // The largest window side now, in pixels; see WindowOptions::maxSidePixels.
    int maxSidePixels() const { return maxSide_; }

private:
    void RefreshViewport();
    // Sets the window's largest size for its pixel ratio now and takes back a size past it.
    void LimitSize();
    bool Oversized() const;
    void FinishStart();
    bool Settled() const;
    bool CanKeep(const DrawList& list, const DrawList& shown) const;
    bool DrawInPart(const DrawList& list);
    bool FrameTexture();
    void Rest();
    void Pace();
    bool LimiterInCharge() const;

    SdlSubsystem video_{SDL_INIT_VIDEO | SDL_INIT_EVENTS};
    // Game controllers, where SDL can have them (from the first frame on): without, the game
    // plays on without pads.
    std::unique_ptr<SdlSubsystem> pads_;
    SdlPtr<SDL_Window> window_;
    SdlPtr<SDL_Renderer> renderer_;
    SdlRenderer draw_;  // after renderer_: its textures go before the renderer does
    EventTranslator events_;
    Viewport viewport_;
    FramePacer pacer_;
    FramePacer::Clock::time_point lastPresent_{};
    int fastPresents_ = 0;  // presents in a row that came back too soon for vsync to be real
    int refreshRate_ = 0;   // of the window's display; 0 when unknown
    bool vsync_ = false;
    bool software_ = false;  // SDL's software renderer, drawing into the window's surface
    bool fullscreen_ = false;
    int maxSide_;  // pixels
    Orientation orientation_ = Orientation::Portrait;
    // NextList's two lists: this frame's and the one on screen.
    DrawList lists_[2];
    int next_ = 0;
    Viewport shownViewport_;  // the size the picture on screen was drawn at
    int framesDrawn_ = 0;
    long framesKept_ = 0, framesInPart_ = 0;
    // With a GPU: the picture on screen, drawn into this and copied to the window, when
    // frameHolds_ (the frames drawn in part); made once the first frame is up, at the output's
    // size, and again when that changes.
    SdlPtr<SDL_Texture> frame_;
    int frameW_ = 0, frameH_ = 0;
    bool frameHolds_ = false;
    int fewInRow_ = 0;     // frames in a row that differed from the one before in a few commands
    bool redraw_ = true;   // the window's pixels may be lost (exposed, resized): draw anew
    bool rested_ = false;  // the frame before kept its picture: the next present is not timed
};

}  // namespace platform
