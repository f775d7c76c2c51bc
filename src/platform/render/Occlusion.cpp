#include "platform/render/Occlusion.h"

#include <cmath>

#include "platform/render/ShapeGeometry.h"

namespace platform {

bool Overlap(const ScreenBox& a, const ScreenBox& b, ScreenBox& out) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) return false;
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, x1 - x0, y1 - y0};
    return x1 > x0 && y1 > y0;
}

ScreenBox Enclosing(const ScreenBox& a, const ScreenBox& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Occlusion::Candidate(const DrawCommand& c) {
    return (c.shape == DrawShape::Rect || c.shape == DrawShape::RoundRect) && Unrotated(c.rotation);
}

namespace {

// A width that takes `from` exactly to `to` in float arithmetic, where one does: near it, a
// step of the width moves the sum by at most one of the sum's own steps.
float Span(float from, float to) {
    float w = to - from;
    for (int i = 0; i < 4 && from + w < to; ++i) w = std::nextafter(w, to - from + 1);
    for (int i = 0; i < 4 && from + w > to; ++i) w = std::nextafter(w, 0.0f);
    return w;
}

}  // namespace

ScreenBox Occlusion::Edges4::Box() const {
    return {l, t, Span(l, r), Span(t, b)};
}

bool Occlusion::Hidden(const ScreenBox& box, std::size_t drawing) const {
    const Edges4 b = Edges4::Of(box);
    for (std::size_t i = 0; i < occluderCount_; ++i) {
        const Edges4& h = occluders_[i].hides;
        if (occluders_[i].at > drawing && h.l <= b.l && h.t <= b.t && b.r <= h.r && b.b <= h.b)
            return true;
    }
    return false;
}

void Occlusion::AddCover(const ScreenBox& seen) {
    std::size_t at = coverCount_++;
    for (; at > 0 && cover_[at - 1].x > seen.x; --at) cover_[at] = cover_[at - 1];
    cover_[at] = seen;
}

// The whole box's top and bottom and every covered rectangle's inside them, in order, each once.
std::size_t Occlusion::SortedCoverEdges(const ScreenBox& all, Edges& edges) const {
    std::size_t n = 0;
    const float top = all.y, bottom = all.y + all.h;
    edges[n++] = top;
    edges[n++] = bottom;
    for (std::size_t i = 0; i < coverCount_; ++i)
        for (const float y : {cover_[i].y, cover_[i].y + cover_[i].h})
            if (y > top && y < bottom) edges[n++] = y;
    std::sort(edges.begin(), edges.begin() + std::ptrdiff_t(n));
    return std::size_t(std::unique(edges.begin(), edges.begin() + std::ptrdiff_t(n)) -
                       edges.begin());
}

}  // namespace platform
