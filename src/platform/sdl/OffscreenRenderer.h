#pragma once
// Drawing with no display at all: SDL's software renderer on a surface in memory. The
// screenshot command and the golden-image tests use this path, so what they check is drawn by
// the same code as the window.
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/Png.h"
#include "platform/render/RgbaImage.h"
#include "platform/render/Viewport.h"
#include "platform/sdl/FontFile.h"
#include "platform/sdl/SdlRenderer.h"

namespace platform {

class OffscreenRenderer {
public:
    // An output of width x height pixels; the canvas is letterboxed into it. Throws
    // std::runtime_error for a size SDL cannot allocate or a font that cannot be loaded.
    OffscreenRenderer(int width, int height, const std::string& fontFile = DefaultFontFile());

    void Render(const DrawList& list);
    // What the last Render drew, as RGBA bytes.
    RgbaImage ReadPixels() const;
    PngResult SavePng(const std::string& path) const { return WritePng(path, ReadPixels()); }

    const Viewport& viewport() const { return viewport_; }
    SdlRenderer& renderer() { return draw_; }
    TextCache& textCache() { return draw_.textCache(); }
    // The surface drawn into and its software renderer.
    SDL_Surface* surface() const { return surface_.get(); }
    SDL_Renderer* native() const { return renderer_.get(); }

private:
    SdlPtr<SDL_Surface> surface_;
    SdlPtr<SDL_Renderer> renderer_;
    SdlRenderer draw_;  // after renderer_: its textures go before the renderer does
    Viewport viewport_;
};

// Renders one list at width x height and writes it as a PNG; any failure, including a renderer
// that cannot be made, comes back as the result's message.
PngResult RenderPng(const DrawList& list, int width, int height, const std::string& path,
                    const std::string& fontFile = DefaultFontFile());

}  // namespace platform
