#pragma once
// What of a frame a backend need not write, because an opaque rectangle writes over it anyway:
//   - the cover: the opaque rectangles a frame starts with (a level's lanes) replace whatever
//     lies below them, so the clear need not write there;
//   - occluders: an opaque rectangle covering at least 1/kOccluderShare of the game area (a
//     menu's card, a full-screen cover) writes every pixel under it whatever was drawn there
//     before, so a rectangle drawn before it (the dim under the pause card) need not fill those
//     pixels, the clear need not write there, and a backend may leave out whatever else drawn
//     before it lies wholly inside (a screen under the opaque start of its fade). A rounded one
//     hides its rectangle between the corners' rows.
// The picture is the same either way. One rule for every backend; each says which output pixels
// an opaque rectangle surely writes whole (`solid`): the SDL renderer fills whole pixels, a
// smoothing canvas only the pixels wholly inside the shape. Boxes are in output pixels; every
// edge this cuts at is one of a solid box's, so a backend's whole pixels stay whole.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/render/DrawList.h"
#include "platform/render/Viewport.h"

namespace platform {

// The overlap of two boxes; false when they do not overlap.
bool Overlap(const ScreenBox& a, const ScreenBox& b, ScreenBox& out);
// The box about both.
ScreenBox Enclosing(const ScreenBox& a, const ScreenBox& b);

class Occlusion {
    static constexpr std::size_t kMaxOpening = 8, kMaxOccluders = 8;
    static constexpr std::size_t kMaxCovered = kMaxOpening + kMaxOccluders;
    static constexpr float kOccluderShare = 16;

public:
    // The rectangle commands that may cover or hide: unrotated Rect and RoundRect.
    static bool Candidate(const DrawCommand& c);

    // Finds the cover and the occluders of the commands in `order` (draw order), inside `clip`
    // (whole pixels). `solid(c)` is the box a candidate writes whole (for a RoundRect, its
    // rectangle between the corners' rows). With `hide` off, no occluders (to compare).
    template <class Solid>
    void Find(std::span<const DrawCommand> commands, std::span<const std::uint32_t> order,
              const ScreenBox& clip, bool hide, Solid&& solid);

    bool covered() const { return coverCount_ > 0; }

    // Whether any occluder is drawn after the `drawing`-th command: if none, nothing of it is
    // hidden (most of a frame, drawn after the lanes or the card).
    bool HidesAfter(std::size_t drawing) const {
        return occluderCount_ > 0 && occluders_[occluderCount_ - 1].at > drawing;
    }

    // Calls fill(part) for each part of `all` (whole pixels) that the cover and the occluders
    // leave: what the clear, drawn before everything, must write.
    template <class Fill>
    void Uncovered(const ScreenBox& all, Fill&& fill) const;

    // Calls fill(part) for each part of `box`, the `drawing`-th command's in draw order, that no
    // occluder drawn after it hides.
    // A part's right and bottom edges, as x + w and y + h in floats (as a canvas takes a box),
    // are the very edges it was cut at where that can be.
    template <class Fill>
    void Unhidden(const ScreenBox& box, std::size_t drawing, Fill&& fill) const {
        if (box.w > 0 && box.h > 0) UnhiddenFrom(Edges4::Of(box), drawing, 0, fill);
    }

    // Whether an occluder drawn after the `drawing`-th command hides all of `box`.
    bool Hidden(const ScreenBox& box, std::size_t drawing) const;

private:
    struct Edges4 {
        float l, t, r, b;
        static Edges4 Of(const ScreenBox& b) { return {b.x, b.y, b.x + b.w, b.y + b.h}; }
        ScreenBox Box() const;
    };
    void AddCover(const ScreenBox& seen);
    using Edges = std::array<float, 2 * kMaxCovered + 2>;
    std::size_t SortedCoverEdges(const ScreenBox& all, Edges& edges) const;
    template <class Fill>
    void UnhiddenFrom(const Edges4& box, std::size_t drawing, std::size_t from, Fill& fill) const;

    std::array<ScreenBox, kMaxCovered> cover_{};  // in order of left edge, as the clear walks them
    std::size_t coverCount_ = 0;
    struct Occluder {
        std::size_t at;  // place in the draw order
        Edges4 hides;
    };
    std::array<Occluder, kMaxOccluders> occluders_{};
    std::size_t occluderCount_ = 0;
};

template <class Solid>
void Occlusion::Find(std::span<const DrawCommand> commands, std::span<const std::uint32_t> order,
                     const ScreenBox& clip, bool hide, Solid&& solid) {
    coverCount_ = occluderCount_ = 0;
    for (std::uint32_t i : order) {
        const DrawCommand& c = commands[i];
        if (coverCount_ == kMaxOpening || c.shape != DrawShape::Rect || !Candidate(c) ||
            ColorByte(c.color.a) < 255)
            break;
        ScreenBox seen;
        if (Overlap(solid(c), clip, seen)) AddCover(seen);
    }
    if (!hide) return;
    const float big = std::floor(clip.w * clip.h / kOccluderShare);
    for (std::size_t at = 0; at < order.size() && occluderCount_ < occluders_.size(); ++at) {
        const DrawCommand& c = commands[order[at]];
        if (c.color.a < 1.0f || !Candidate(c)) continue;
        ScreenBox seen;
        if (!Overlap(solid(c), clip, seen) || seen.w * seen.h < big) continue;
        occluders_[occluderCount_++] = {at, Edges4::Of(seen)};
        AddCover(seen);  // the clear is drawn before it
    }
}

template <class Fill>
void Occlusion::Uncovered(const ScreenBox& all, Fill&& fill) const {
    // In each band between the covered rectangles' top and bottom edges, the runs that no
    // rectangle spanning the whole band covers.
    Edges edges{};
    const std::size_t n = SortedCoverEdges(all, edges);
    const float right = all.x + all.w;
    for (std::size_t e = 0; e + 1 < n; ++e) {
        const float y0 = edges[e], y1 = edges[e + 1];
        float x = all.x;
        for (std::size_t i = 0; i < coverCount_ && x < right; ++i) {
            const ScreenBox& c = cover_[i];
            if (c.y > y0 || c.y + c.h < y1) continue;  // not across the whole band
            if (c.x > x) fill(ScreenBox{x, y0, std::min(c.x, right) - x, y1 - y0});
            x = std::max(x, c.x + c.w);
        }
        if (x < right) fill(ScreenBox{x, y0, right - x, y1 - y0});
    }
}

template <class Fill>
void Occlusion::UnhiddenFrom(const Edges4& r, std::size_t drawing, std::size_t from,
                             Fill& fill) const {
    for (std::size_t i = from; i < occluderCount_; ++i) {
        const Occluder& o = occluders_[i];
        const Edges4 h{std::max(r.l, o.hides.l), std::max(r.t, o.hides.t), std::min(r.r, o.hides.r),
                       std::min(r.b, o.hides.b)};
        if (o.at <= drawing || !(h.l < h.r && h.t < h.b)) continue;
        // What is left: the bands above and below the hidden part, and beside it.
        if (h.t > r.t) UnhiddenFrom({r.l, r.t, r.r, h.t}, drawing, i + 1, fill);
        if (h.l > r.l) UnhiddenFrom({r.l, h.t, h.l, h.b}, drawing, i + 1, fill);
        if (h.r < r.r) UnhiddenFrom({h.r, h.t, r.r, h.b}, drawing, i + 1, fill);
        if (h.b < r.b) UnhiddenFrom({r.l, h.b, r.r, r.b}, drawing, i + 1, fill);
        return;
    }
    fill(r.Box());
}

}  // namespace platform
