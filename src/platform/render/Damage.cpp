#include "platform/render/Damage.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Occlusion.h"
#include "platform/render/ShapeGeometry.h"

namespace platform {
namespace {

// The whole pixels from l to r and t to b, and one more on every side.
ScreenBox Outward(float l, float t, float r, float b) {
    const float x0 = std::floor(l) - 1, y0 = std::floor(t) - 1;
    return {x0, y0, std::ceil(r) + 1 - x0, std::ceil(b) + 1 - y0};
}

// A command's turned corners (a triangle's points), in output pixels, into `out`.
void Corners(const DrawCommand& c, const Viewport& viewport, const WorldCamera& camera,
             std::vector<Vec2>& out) {
    const Vec2 centre = OutputPoint(c, c.centre, viewport, camera);
    const float scale = OutputScale(c, viewport, camera);
    out.clear();
    if (c.shape == DrawShape::Triangle) {
        for (Vec2 p : c.points)
            out.push_back(RotateOnScreen(OutputPoint(c, p, viewport, camera), centre, c.rotation));
    } else {
        RectPolygon(centre, {std::abs(c.size.x * scale), std::abs(c.size.y * scale)}, c.rotation,
                    out);
    }
}

}  // namespace

ScreenBox Damage::Around(std::span<const Vec2> points) {
    if (points.empty()) return {};
    float l = points[0].x, r = l, t = points[0].y, b = t;
    for (Vec2 p : points) {
        l = std::min(l, p.x), r = std::max(r, p.x);
        t = std::min(t, p.y), b = std::max(b, p.y);
    }
    return Outward(l, t, r, b);
}

Damage::Damage() {
    boxes_.reserve(kMaxBoxes + 4);
    polygon_.reserve(8);
}

ScreenBox Damage::Bounds(const DrawCommand& c, const Viewport& viewport, const WorldCamera& camera,
                         std::vector<Vec2>& scratch) {
    Corners(c, viewport, camera, scratch);
    return Around(scratch);
}

bool Damage::Find(const DrawList& list, const DrawList& shown, const Viewport& viewport,
                  const ScreenBox& area) {
    boxes_.clear();
    if (viewport.empty() || list.size() != shown.size() ||
        !(list.background() == shown.background()) || ColorByte(list.background().a) < 255 ||
        !(list.camera() == shown.camera()))
        return false;
    viewport_ = viewport;
    camera_ = list.camera();
    area_ = area;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawCommand &now = list.commands()[i], &was = shown.commands()[i];
        if (!(now == was) && !(Add(was) && Add(now))) return false;
    }
    float damaged = 0;
    for (const ScreenBox& b : boxes_) damaged += b.w * b.h;
    return damaged <= area.w * area.h / 4;
}

// A box joins one already there that it mostly overlaps (the box about both no bigger than
// the two): a command that changed colour only has the same footprint before and after, one
// that grew or moved a little one about both. An outline's bands, which meet only at the
// corners, stay apart.
void Damage::AddBox(const ScreenBox& reach) {
    ScreenBox box;
    if (!Overlap(reach, area_, box)) return;
    for (std::size_t i = 0; i < boxes_.size();) {
        const ScreenBox& o = boxes_[i];
        const ScreenBox both = Enclosing(box, o);
        if (both.w * both.h > box.w * box.h + o.w * o.h) {
            ++i;
            continue;
        }
        box = both;
        boxes_.erase(boxes_.begin() + std::ptrdiff_t(i));
        i = 0;  // the grown box may now take in one it did not
    }
    boxes_.push_back(box);
}

// Where a command may write: a large unturned outline's four bands, else its bounds. False for
// text, and when there would be too many boxes.
bool Damage::Add(const DrawCommand& c) {
    if (c.shape == DrawShape::Text) return false;
    const Vec2 centre = OutputPoint(c, c.centre, viewport_, camera_);
    const float scale = OutputScale(c, viewport_, camera_);
    const Vec2 size{std::abs(c.size.x * scale), std::abs(c.size.y * scale)};
    const float t = c.thickness * scale;
    const bool big = size.x * size.y > area_.w * area_.h / 16;
    if (c.shape == DrawShape::Outline && Unrotated(c.rotation) && big &&
        2 * t < std::min(size.x, size.y)) {
        const float l = centre.x - size.x / 2, r = centre.x + size.x / 2;
        const float top = centre.y - size.y / 2, b = centre.y + size.y / 2;
        AddBox(Outward(l, top, r, top + t));
        AddBox(Outward(l, b - t, r, b));
        AddBox(Outward(l, top + t, l + t, b - t));
        AddBox(Outward(r - t, top + t, r, b - t));
    } else {
        AddBox(Bounds(c, viewport_, camera_, polygon_));
    }
    return boxes_.size() <= kMaxBoxes;
}

}  // namespace platform
