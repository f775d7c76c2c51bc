/*
 * Hands drawing calls on to the page's ld_canvas functions and keeps no state of its own. Colours
 * are packed into one integer on the way, while point spans and texts become a pointer and a
 * count.
 */
#include "platform/browser/BrowserCanvas.h"

#include "platform/browser/PageJs.h"

namespace platform {

namespace {

// Red lands in the top byte: bytes 255, 128, 0, 255 give 0xFF8000FF. The casts come before the
// shifts because a red of 128 or more would reach the sign bit of an int.
std::uint32_t Packed(Color c) {
    return std::uint32_t(ColorByte(c.r)) << 24 | std::uint32_t(ColorByte(c.g)) << 16 |
           std::uint32_t(ColorByte(c.b)) << 8 | std::uint32_t(ColorByte(c.a));
}

// Vec2 is two floats, so a span of points is the x, y pairs the page reads.
static_assert(sizeof(Vec2) == 2 * sizeof(float));
// Reads through the first element, so both callers check for three points beforehand.
const float* Floats(std::span<const Vec2> points) {
    return &points.data()->x;
}

}  // namespace

Viewport BrowserCanvas::PageViewport() {
    int ow = 0, oh = 0, cw = 0, ch = 0;
    ld_page_size(&ow, &oh, &cw, &ch);
    return Viewport::Fit(ow, oh, cw, ch);
}

void BrowserCanvas::Clear(Color c) {
    ld_canvas_clear(Packed(c));
}

void BrowserCanvas::Clip(const ScreenBox& b) {
    ld_canvas_clip(b.x, b.y, b.w, b.h);
}

void BrowserCanvas::Unclip() {
    ld_canvas_unclip();
}

void BrowserCanvas::FillRect(const ScreenBox& b, Color c) {
    ld_canvas_rect(b.x, b.y, b.w, b.h, Packed(c));
}

void BrowserCanvas::FillPolygon(std::span<const Vec2> points, Color c) {
    if (points.size() >= 3) ld_canvas_polygon(Floats(points), int(points.size()), Packed(c));
}

void BrowserCanvas::FillRing(std::span<const Vec2> outer, std::span<const Vec2> inner, Color c) {
    // One count serves both outlines, so a shorter inner one would be read past its end; a
    // mismatched pair draws nothing.
    if (outer.size() >= 3 && inner.size() == outer.size())
        ld_canvas_ring(Floats(outer), Floats(inner), int(outer.size()), Packed(c));
}

void BrowserCanvas::DefineImage(std::uint32_t id, int width, int height,
                                std::span<const std::uint8_t> rgba) {
    ld_canvas_define_image(id, width, height, rgba.data());
}

void BrowserCanvas::ForgetImage(std::uint32_t id) {
    ld_canvas_forget_image(id);
}

void BrowserCanvas::DrawImage(std::uint32_t id, Vec2 centre, Vec2 size, float degrees, Color tint) {
    ld_canvas_image(id, centre.x, centre.y, size.x, size.y, degrees, Packed(tint));
}

void BrowserCanvas::FillText(std::string_view line, int px, Vec2 at, float degrees, Vec2 pivot,
                             Color c) {
    // A string_view need not end in a zero byte, so its length goes along, in bytes and not
    // characters.
    ld_canvas_text(line.data(), int(line.size()), px, at.x, at.y, degrees, pivot.x, pivot.y,
                   Packed(c));
}

float BrowserCanvas::MeasureText(std::string_view line, int px) {
    return ld_canvas_measure(line.data(), int(line.size()), px);
}

float BrowserCanvas::LineAdvance(int px) {
    return ld_canvas_line_advance(px);
}

float BrowserCanvas::LineHeight(int px) {
    return ld_canvas_line_height(px);
}

}  // namespace platform
