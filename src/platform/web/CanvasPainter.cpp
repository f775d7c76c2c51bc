/*
 * Turns a draw list into calls on sink_, either as a whole frame (Paint) or only inside the boxes
 * that differ from the list already shown (PaintChanges). Both take the camera and draw order from
 * the list and look for what is hidden before filling any background. PaintAll then hands each
 * command to PaintOne, and EndFrame ages the image cache. The helpers read viewport_, camera_,
 * order_ and occlusion_ as members, so these must be set for the current list first. PaintChanges
 * also depends on the viewport stored by the last Paint.
 */
#include "platform/web/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/ShapeGeometry.h"
#include "platform/render/TextLayout.h"

namespace platform {

namespace {

// A negative size gives the same box as a positive one: centre (10, 10) with size (-4, 6) is x 8,
// y 7, 4 wide and 6 high.
ScreenBox BoxAt(Vec2 centre, Vec2 size) {
    const float w = std::abs(size.x), h = std::abs(size.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

// The grid as RGBA rows; a silhouette keeps each cell's coverage and takes its colour from the
// tint.
void GridPixels(const PixelGrid& grid, bool flat, std::vector<std::uint8_t>& out) {
    out.resize(grid.cells.size() * 4);
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
        const std::size_t index = grid.cells[i];
        // A cell whose index lies past the palette's end becomes transparent instead of reading
        // out of range.
        const Color c = index < grid.palette.size() ? grid.palette[index] : Color::Clear();
        const Color px = flat ? Color{1, 1, 1, c.a} : c;
        out[4 * i] = ColorByte(px.r);
        out[4 * i + 1] = ColorByte(px.g);
        out[4 * i + 2] = ColorByte(px.b);
        out[4 * i + 3] = ColorByte(px.a);
    }
}

// The whole output pixels inside a box: the canvas smooths an edge that is not on a pixel's, so
// only these are written whole.
ScreenBox WholePixelsIn(const ScreenBox& b) {
    // From x 1.3 and width 3 the edges 1.3 and 4.3 give 2 and 4, so 2 whole pixels. A box within
    // one pixel, 1.3 to 1.8, gives 2 and 1: a negative width, meaning none.
    const float x0 = std::ceil(b.x), y0 = std::ceil(b.y);
    return {x0, y0, std::floor(b.x + b.w) - x0, std::floor(b.y + b.h) - y0};
}

}  // namespace

// Needs order_ filled from this same list, and viewport_ and camera_ set, since Point and Scale
// read them.
void CanvasPainter::FindOcclusion(const DrawList& list) {
    const ScreenBox clip = WholePixelsIn(viewport_.gameArea());
    occlusion_.Find(list.commands(), order_, clip, true, [&](const DrawCommand& c) {
        const float scale = Scale(c);
        ScreenBox box = BoxAt(Point(c, c.centre), {c.size.x * scale, c.size.y * scale});
        if (c.shape == DrawShape::RoundRect) {
            // Between the corners' rows the sides are straight (RoundRectPolygon); a pixel more
            // is left to the smoothing of the arcs' ends.
            const float r = std::clamp(c.radius * scale, 0.0f, std::min(box.w, box.h) * 0.5f);
            // A box 40 high with r 10 keeps 40 - 22 = 18 rows, starting 11 down. With r 20 the
            // height is -2, so a fully rounded shape offers nothing.
            if (r > 0) box = {box.x, box.y + r + 1, box.w, box.h - 2 * (r + 1)};
        }
        return WholePixelsIn(box);
    });
}

// The whole output in the background colour, but for what the opening cover writes over.
void CanvasPainter::Clear(Color background) {
    if (!occlusion_.covered() || ColorByte(background.a) < 255) return sink_.Clear(background);
    // The fill spans the whole output, not just the game area, so the margins around it get the
    // background too.
    const ScreenBox all{0, 0, float(viewport_.outputWidth()), float(viewport_.outputHeight())};
    occlusion_.Uncovered(all, [&](const ScreenBox& part) { sink_.FillRect(part, background); });
}

Vec2 CanvasPainter::Point(const DrawCommand& c, Vec2 p) const {
    return OutputPoint(c, p, viewport_, camera_);
}

float CanvasPainter::Scale(const DrawCommand& c) const {
    return OutputScale(c, viewport_, camera_);
}

void CanvasPainter::Paint(const DrawList& list, const Viewport& viewport) {
    viewport_ = viewport;
    camera_ = list.camera();
    // Without this reset, an empty viewport or culling switched off would leave the last frame's
    // cover in force, and Clear would skip pixels that nothing paints now.
    occlusion_ = {};
    if (!viewport.empty()) {
        list.DrawOrder(order_);
        if (cullHidden_) FindOcclusion(list);
    }
    Clear(list.background());
    if (!viewport.empty()) PaintAll(list);
    EndFrame();
}

bool CanvasPainter::PaintChanges(const DrawList& list, const DrawList& shown,
                                 const Viewport& viewport) {
    // On false nothing has been drawn and the frame count stands, so the caller can still Paint
    // the whole list.
    if (!(viewport == viewport_) || !damage_.Find(list, shown, viewport, viewport.gameArea()))
        return false;
    camera_ = list.camera();
    occlusion_ = {};
    list.DrawOrder(order_);
    if (cullHidden_) FindOcclusion(list);
    for (const ScreenBox& box : damage_.boxes()) {
        // PaintAll sets its own clip within this one, so the box limits the drawing only if the
        // sink intersects nested clips.
        sink_.Clip(box);
        sink_.FillRect(box, list.background());
        PaintAll(list);
        sink_.Unclip();
    }
    EndFrame();
    return true;
}

// Every command in draw order, inside the game area.
void CanvasPainter::PaintAll(const DrawList& list) {
    sink_.Clip(viewport_.gameArea());
    // drawing_ is the position in the draw order, not the command's index in the list; PaintOne
    // passes it to occlusion_ to ask what later commands hide.
    for (drawing_ = 0; drawing_ < order_.size(); ++drawing_)
        PaintOne(list.commands()[order_[drawing_]]);
    sink_.Unclip();
}

void CanvasPainter::EndFrame() {
    // Runs before the count moves on, so an image drawn in this frame has age 0 here.
    ForgetIdleImages();
    ++frame_;
}

void CanvasPainter::PaintOne(const DrawCommand& c) {
    if (c.color.a <= 0.0f) return;
    const Vec2 centre = Point(c, c.centre);
    const float scale = Scale(c);
    const Vec2 size{c.size.x * scale, c.size.y * scale};
    switch (c.shape) {
        case DrawShape::Rect:
            if (Unrotated(c.rotation)) {
                occlusion_.Unhidden(BoxAt(centre, size), drawing_,
                                    [&](const ScreenBox& part) { sink_.FillRect(part, c.color); });
                return;
            }
            RectPolygon(centre, size, c.rotation, polygon_);
            return sink_.FillPolygon(polygon_, c.color);
        case DrawShape::RoundRect:
            RoundRectPolygon(centre, size, c.radius * scale, c.rotation, polygon_);
            return sink_.FillPolygon(polygon_, c.color);
        case DrawShape::Ellipse:
            EllipsePolygon(centre, size, c.rotation, polygon_);
            return sink_.FillPolygon(polygon_, c.color);
        case DrawShape::Triangle:
            // Each corner is mapped to output pixels first and then turned about the mapped
            // centre.
            polygon_.clear();
            for (Vec2 p : c.points)
                polygon_.push_back(RotateOnScreen(Point(c, p), centre, c.rotation));
            return sink_.FillPolygon(polygon_, c.color);
        case DrawShape::Outline: {
            const Vec2 box{std::abs(size.x), std::abs(size.y)};
            const float t = c.thickness * scale;
            if (t <= 0.0f) return;
            RectPolygon(centre, box, c.rotation, polygon_);
            // So thick that nothing is left inside: the whole box is filled.
            if (2.0f * t >= std::min(box.x, box.y)) return sink_.FillPolygon(polygon_, c.color);
            // The ring lies wholly inside the box: 20 by 10 with thickness 2 leaves a hole of 16
            // by 6.
            RectPolygon(centre, {box.x - 2 * t, box.y - 2 * t}, c.rotation, inner_);
            return sink_.FillRing(polygon_, inner_, c.color);
        }
        case DrawShape::Pixels:
            // Id 0 stands for a missing or invalid grid, which draws nothing.
            if (const std::uint32_t id = ImageFor(c.pixels, c.flat))
                sink_.DrawImage(id, centre, size, c.rotation, c.color);
            return;
        case DrawShape::Text:
            return PaintText(c);
    }
}

void CanvasPainter::PaintText(const DrawCommand& c) {
    const float scale = Scale(c);
    // Measuring, wrapping and drawing all use this one rounded size, so the lines fit as measured.
    // Size 12 at scale 0.1 rounds to 1 and is skipped.
    const int px = int(std::lround(c.style.fontSize * scale));
    if (px < 2 || c.text.empty()) return;
    const Vec2 centre = Point(c, c.centre);
    const ScreenBox box = BoxAt(centre, {c.size.x * scale, c.size.y * scale});
    auto measure = [&](std::string_view s) { return sink_.MeasureText(s, px); };
    paragraph_.clear();
    SplitLines(c.text, paragraph_);
    lines_.clear();
    if (c.style.wrap) {
        for (std::string_view line : paragraph_) WrapLine(line, box.w, measure, lines_);
    } else {
        lines_.swap(paragraph_);
    }
    // Widths and corners run parallel to lines_; an empty line keeps its entry, and so its row,
    // though it is not drawn.
    widths_.clear();
    for (std::string_view line : lines_) widths_.push_back(measure(line));
    AlignLines(box, widths_, sink_.LineAdvance(px), sink_.LineHeight(px), c.style.hAlign,
               c.style.vAlign, corners_);
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (!lines_[i].empty())
            sink_.FillText(lines_[i], px, corners_[i], c.rotation, centre, c.color);
}

std::uint32_t CanvasPainter::ImageFor(const std::shared_ptr<const PixelGrid>& grid, bool flat) {
    if (!grid || !grid->valid()) return 0;
    // The flat and the coloured form of one grid are separate images.
    const ImageKey key{grid.get(), flat};
    auto it = images_.find(key);
    // The key is a bare address, which a new grid may get after the old one is freed. An expired
    // owner reveals that, and the stale image is dropped before a new one is defined.
    if (it != images_.end() && it->second.owner.expired()) {
        sink_.ForgetImage(it->second.id);
        images_.erase(it);
        it = images_.end();
    }
    if (it == images_.end()) {
        GridPixels(*grid, flat, rgba_);
        const std::uint32_t id = nextImage_++;
        sink_.DefineImage(id, grid->width, grid->height, rgba_);
        it = images_.emplace(key, Image{grid, id, 0}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.id;
}

void CanvasPainter::ForgetIdleImages() {
    for (auto it = images_.begin(); it != images_.end();) {
        // With a limit of 2, an image last used in frame 5 survives frame 7 and goes in frame 8. A
        // negative limit counts as 0. A forgotten image is defined again by ImageFor when next
        // drawn.
        const bool idle = frame_ - it->second.lastUsed > std::uint64_t(std::max(maxIdleFrames_, 0));
        if (!idle && !it->second.owner.expired()) {
            ++it;
            continue;
        }
        sink_.ForgetImage(it->second.id);
        it = images_.erase(it);
    }
}

}  // namespace platform
