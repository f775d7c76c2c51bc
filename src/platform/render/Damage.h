#pragma once
// Where a frame differs from the one drawn before it, when only a few small commands changed (the
// death screen's border changing colour under its dim, a stage mark): the footprints, old and
// new, of those commands, in output pixels. A backend that still holds the picture it drew last
// draws the new frame again only inside them, each box whole, and has the picture of drawing the
// frame whole. One rule for every backend (the SDL renderer, the canvas painter).
#include <cstddef>
#include <span>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Viewport.h"

namespace platform {

class Damage {
public:
    static constexpr std::size_t kMaxBoxes = 8;

    Damage();

    // Finds the boxes where `list` differs from `shown`, the list drawn last, both drawn at
    // `viewport`, cut to `area` (the game area, or the whole pixels inside it). False when that
    // is not worth it or cannot be told: a background, camera or number of commands of their
    // own, a translucent background, a changed text (its lines may leave its box), more than
    // kMaxBoxes boxes, or boxes together over a quarter of `area`.
    bool Find(const DrawList& list, const DrawList& shown, const Viewport& viewport,
              const ScreenBox& area);
    std::span<const ScreenBox> boxes() const { return boxes_; }

    // The output pixels a command other than text may write, with a pixel more about them for
    // smoothed edges: the box of its turned corners (a triangle's points).
    static ScreenBox Bounds(const DrawCommand& c, const Viewport& viewport,
                            const WorldCamera& camera, std::vector<Vec2>& scratch);
    // The output pixels a shape through `points` (output pixels) may touch, with a pixel more
    // about them; empty for no points.
    static ScreenBox Around(std::span<const Vec2> points);

private:
    bool Add(const DrawCommand& c);
    void AddBox(const ScreenBox& reach);

    Viewport viewport_;
    WorldCamera camera_;
    ScreenBox area_{};
    std::vector<ScreenBox> boxes_;
    std::vector<Vec2> polygon_;
};

}  // namespace platform
