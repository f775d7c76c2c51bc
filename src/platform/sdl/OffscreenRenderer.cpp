/*
 * Draws a DrawList into a surface in memory and hands the pixels back as an image or a PNG file.
 * The software renderer writes into surface_, draw_ issues the drawing through it, and ReadPixels
 * copies the surface out, so Render has to come first for there to be a picture. RenderPng runs
 * that whole path once with a temporary object.
 */
#include "platform/sdl/OffscreenRenderer.h"

#include <stdexcept>

namespace platform {
namespace {

// 32-bit ARGB is what SDL's software blitters have their fastest paths for.
constexpr Uint32 kSurfaceFormat = SDL_PIXELFORMAT_ARGB8888;

SdlPtr<SDL_Surface> MakeSurface(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::runtime_error("offscreen size must be positive, not " + std::to_string(width) +
                                 " x " + std::to_string(height));
    SdlPtr<SDL_Surface> s{SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kSurfaceFormat)};
    if (!s)
        throw SdlError("cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                       " offscreen surface");
    return s;
}

SdlPtr<SDL_Renderer> MakeRenderer(SDL_Surface* surface) {
    SdlPtr<SDL_Renderer> r{SDL_CreateSoftwareRenderer(surface)};
    if (!r) throw SdlError("cannot make a software renderer");
    return r;
}

}  // namespace

// Members are initialised in declaration order, so surface_ exists before the renderer that draws
// into it, and renderer_ before draw_.
OffscreenRenderer::OffscreenRenderer(int width, int height, const std::string& fontFile)
    : surface_(MakeSurface(width, height)),
      renderer_(MakeRenderer(surface_.get())),
      draw_(renderer_.get(), fontFile),
      viewport_(Viewport::Fit(width, height)) {
    // ARGB8888 is a format SetBlendTarget accepts, so plain rectangles are written straight into
    // these pixels.
    draw_.SetBlendTarget(surface_.get());
}

void OffscreenRenderer::Render(const DrawList& list) {
    draw_.Draw(list, viewport_);
    // SDL queues drawing until something needs the pixels; the surface is read directly, so
    // make it happen now.
    SDL_RenderFlush(renderer_.get());
}

RgbaImage OffscreenRenderer::ReadPixels() const {
    RgbaImage image(surface_->w, surface_->h);
    // Source rows are stepped by the surface's pitch, while the image is packed: 100 pixels across
    // take 400 bytes.
    SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels,
                      surface_->pitch, SDL_PIXELFORMAT_RGBA32, image.pixels.data(),
                      surface_->w * 4);
    return image;
}

PngResult RenderPng(const DrawList& list, int width, int height, const std::string& path,
                    const std::string& fontFile) {
    try {
        OffscreenRenderer offscreen(width, height, fontFile);
        offscreen.Render(list);
        return offscreen.SavePng(path);
    } catch (const std::exception& e) {
        return PngResult::Fail("cannot render " + path + ": " + e.what());
    }
}

}  // namespace platform
