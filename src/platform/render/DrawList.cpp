#include "platform/render/DrawList.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <utility>

namespace platform {

DrawCommand& DrawList::Add(DrawShape shape, DrawSpace space, Color color, int order) {
    if (used_ == commands_.size()) commands_.emplace_back();
    DrawCommand& c = commands_[used_++];
    // Field by field: a whole new command, zeroed and moved in, costs several times more, and
    // every shape of every frame comes through here.
    c.centre = c.size = {};
    c.rotation = c.radius = c.thickness = 0;
    c.points = {};
    c.pixels.reset();
    c.flat = false;
    c.text = {};
    c.style = {};
    c.shape = shape;
    c.space = space;
    c.color = color;
    c.order = order;
    return c;
}

DrawCommand& DrawList::AddRect(DrawSpace space, Vec2 centre, Vec2 size, Color color, int order) {
    DrawCommand& c = Add(DrawShape::Rect, space, color, order);
    c.centre = centre;
    c.size = size;
    return c;
}

DrawCommand& DrawList::AddRoundRect(DrawSpace space, Vec2 centre, Vec2 size, float radius,
                                    Color color, int order) {
    DrawCommand& c = Add(DrawShape::RoundRect, space, color, order);
    c.centre = centre;
    c.size = size;
    c.radius = radius;
    return c;
}

DrawCommand& DrawList::AddEllipse(DrawSpace space, Vec2 centre, Vec2 size, Color color, int order) {
    DrawCommand& c = Add(DrawShape::Ellipse, space, color, order);
    c.centre = centre;
    c.size = size;
    return c;
}

DrawCommand& DrawList::AddTriangle(DrawSpace space, Vec2 a, Vec2 b, Vec2 c, Color color,
                                   int order) {
    DrawCommand& cmd = Add(DrawShape::Triangle, space, color, order);
    cmd.points = {a, b, c};
    // Rotation turns the triangle about its centroid, like a sprite about its pivot.
    cmd.centre = {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f};
    return cmd;
}

DrawCommand& DrawList::AddOutline(DrawSpace space, Vec2 centre, Vec2 size, float thickness,
                                  Color color, int order) {
    DrawCommand& c = Add(DrawShape::Outline, space, color, order);
    c.centre = centre;
    c.size = size;
    c.thickness = thickness;
    return c;
}

DrawCommand& DrawList::AddPixels(DrawSpace space, Vec2 centre, Vec2 size,
                                 std::shared_ptr<const PixelGrid> grid, Color color, int order) {
    DrawCommand& c = Add(DrawShape::Pixels, space, color, order);
    c.centre = centre;
    c.size = size;
    c.pixels = std::move(grid);
    return c;
}

DrawCommand& DrawList::AddText(DrawSpace space, std::string_view text, Vec2 centre, Vec2 boxSize,
                               const TextStyle& style, Color color, int order) {
    DrawCommand& c = Add(DrawShape::Text, space, color, order);
    c.centre = centre;
    c.size = boxSize;
    if (textsUsed_ == texts_.size()) texts_.emplace_back();
    std::string& kept = texts_[textsUsed_++];
    kept.assign(text);
    c.text = kept;
    c.style = style;
    return c;
}

void DrawList::DrawOrder(std::vector<std::uint32_t>& out) const {
    out.resize(used_);
    std::iota(out.begin(), out.end(), 0u);
    // The index as last key makes an unstable sort keep insertion order, without the buffer
    // that stable_sort allocates every frame.
    auto key = [this](std::uint32_t i) {
        const DrawCommand& c = commands_[i];
        return std::tuple(c.space == DrawSpace::Ui, c.order, i);
    };
    auto before = [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); };
    if (!std::is_sorted(out.begin(), out.end(), before)) std::sort(out.begin(), out.end(), before);
}

}  // namespace platform
