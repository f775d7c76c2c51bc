/*
 * Converts points between world, canvas and output space, with the canvas as the meeting point:
 * window and touch positions first become output pixels, then go through OutputToCanvas. Fit works
 * out the scale and origin once, and the later mappings only read them.
 */
#include "platform/render/Viewport.h"

#include <algorithm>
#include <cmath>

namespace platform {

Vec2 WorldCamera::WorldToCanvas(Vec2 world) const {
    const float ppu = PixelsPerUnit();
    return {kCanvasWidth * 0.5f + (world.x - centre.x) * ppu,
            kCanvasHeight * 0.5f - (world.y - centre.y) * ppu};
}

Vec2 WorldCamera::CanvasToWorld(Vec2 canvas) const {
    // The inverse of PixelsPerUnit, so this undoes WorldToCanvas, including its y flip.
    const float upp = viewHeight / kCanvasHeight;
    return {centre.x + (canvas.x - kCanvasWidth * 0.5f) * upp,
            centre.y - (canvas.y - kCanvasHeight * 0.5f) * upp};
}

Viewport Viewport::Fit(int outputWidth, int outputHeight) {
    return Fit(outputWidth, outputHeight, outputWidth, outputHeight);
}

Viewport Viewport::Fit(int outputWidth, int outputHeight, int windowWidth, int windowHeight) {
    Viewport v;
    v.outputW_ = std::max(outputWidth, 0);
    v.outputH_ = std::max(outputHeight, 0);
    v.windowW_ = std::max(windowWidth, 0);
    v.windowH_ = std::max(windowHeight, 0);
    // A minimised window reports 0 x 0: leave the viewport empty rather than divide by zero.
    if (v.outputW_ == 0 || v.outputH_ == 0) return v;
    // The tighter side decides. A 1920 x 1080 output gives min(1.78, 0.5625) = 0.5625, a game area
    // of 608 x 1080 and an origin of (656, 0).
    v.scale_ = std::min(v.outputW_ / kCanvasWidth, v.outputH_ / kCanvasHeight);
    // Whole-pixel game area: the bars then meet the game edge without a blended seam.
    const float gameW = std::min(std::round(kCanvasWidth * v.scale_), float(v.outputW_));
    const float gameH = std::min(std::round(kCanvasHeight * v.scale_), float(v.outputH_));
    // Rounding down keeps the origin on a whole pixel; an odd leftover pixel goes to the right or
    // bottom bar.
    v.originX_ = std::floor((v.outputW_ - gameW) * 0.5f);
    v.originY_ = std::floor((v.outputH_ - gameH) * 0.5f);
    v.gameArea_ = {v.originX_, v.originY_, gameW, gameH};
    return v;
}

Vec2 Viewport::CanvasToOutput(Vec2 canvas) const {
    return {originX_ + canvas.x * scale_, originY_ + canvas.y * scale_};
}

Vec2 Viewport::OutputToCanvas(Vec2 output) const {
    // An empty viewport has scale 0, so this avoids the division and answers the canvas origin.
    if (empty()) return {0, 0};
    return {(output.x - originX_) / scale_, (output.y - originY_) / scale_};
}

Vec2 Viewport::WindowToCanvas(Vec2 windowPoint) const {
    if (windowW_ == 0 || windowH_ == 0) return {0, 0};
    // A 500-point-wide window with 1000 output pixels gives 2, so point 100 becomes pixel 200.
    const float sx = float(outputW_) / float(windowW_);
    const float sy = float(outputH_) / float(windowH_);
    return OutputToCanvas({windowPoint.x * sx, windowPoint.y * sy});
}

Vec2 Viewport::TouchToCanvas(Vec2 normalised) const {
    return OutputToCanvas({normalised.x * outputW_, normalised.y * outputH_});
}

}  // namespace platform
