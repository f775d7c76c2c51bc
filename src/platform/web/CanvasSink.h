#pragma once
// What a 2D canvas can do, in its output pixels (y down, origin top-left): the browser backend
// turns each call into a canvas call; tests record them. The painter (CanvasPainter.h) decides
// everything else: letterbox, spaces, order, text layout.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Viewport.h"

namespace platform {

class CanvasSink {
public:
    virtual ~CanvasSink() = default;

    // The whole output, bars included, in one colour; no clip.
    virtual void Clear(Color c) = 0;
    // Drawing stays inside the box until Unclip. Clips nest: inside every box given and not yet
    // undone.
    virtual void Clip(const ScreenBox& box) = 0;
    virtual void Unclip() = 0;

    virtual void FillRect(const ScreenBox& box, Color c) = 0;
    // A convex polygon (the canvas smooths its edges).
    virtual void FillPolygon(std::span<const Vec2> points, Color c) = 0;
    // The band between two polygons with the same number of points (a turned outline).
    virtual void FillRing(std::span<const Vec2> outer, std::span<const Vec2> inner, Color c) = 0;

    // Pixel art is kept by the sink under an id: given once as RGBA rows, drawn many times with
    // hard cell edges, until forgotten.
    virtual void DefineImage(std::uint32_t id, int width, int height,
                             std::span<const std::uint8_t> rgba) = 0;
    virtual void ForgetImage(std::uint32_t id) = 0;
    // Into the box of `size` centred at `centre` (a negative size mirrors), turned `degrees`
    // counter-clockwise about the centre, each pixel multiplied by `tint`.
    virtual void DrawImage(std::uint32_t id, Vec2 centre, Vec2 size, float degrees, Color tint) = 0;

    // One line of text at a pixel size, its top-left corner at `at`, turned `degrees`
    // counter-clockwise about `pivot`.
    virtual void FillText(std::string_view line, int pixelSize, Vec2 at, float degrees, Vec2 pivot,
                          Color c) = 0;
    // Width of a line; distance between lines; height of one line's glyphs.
    virtual float MeasureText(std::string_view line, int pixelSize) = 0;
    virtual float LineAdvance(int pixelSize) = 0;
    virtual float LineHeight(int pixelSize) = 0;
};

}  // namespace platform
