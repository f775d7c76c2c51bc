/*
 * Records a frame as a flat list of commands and works out the sequence in which to draw them.
 * Each public Add function takes a slot from the private Add, which resets it, then fills in the
 * fields its shape needs. Clear only rewinds the two counters, so slots and strings from earlier
 * frames are used again. DrawOrder leaves the commands where they are and hands back sorted
 * indices, while SameDrawing compares two lists as they were filled.
 */
#include "platform/render/DrawList.h"

#include <algorithm>
#include <utility>

namespace platform {

DrawList::DrawList() : texts_(kTexts) {
    for (std::string& t : texts_) t.reserve(kTextRoom);
    for (auto* keys : {&keys_, &lastUnsorted_, &lastSorted_}) keys->reserve(kKeys);
}

DrawCommand& DrawList::Add(DrawShape shape, DrawSpace space, Color color, int order) {
    // Slots from used_ on are leftovers of earlier frames, so the vector grows only when none is
    // left. Growing may move every command, which ends references returned before.
    if (used_ == commands_.size()) commands_.emplace_back();
    DrawCommand& c = commands_[used_++];
    // Field by field: a whole new command, zeroed and moved in, costs several times more, and
    // every shape of every frame comes through here.
    c.centre = c.size = {};
    // SameDrawing compares every field, so a radius left by a RoundRect in a slot that now holds a
    // Rect would make two like pictures differ.
    c.rotation = c.radius = c.thickness = 0;
    c.points = {};
    // Until its slot is reused, a leftover command still shares ownership of its grid, even after
    // Clear.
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
    // Adding at the end of a deque leaves its other strings in place, so the views held by earlier
    // commands stay good.
    if (textsUsed_ == texts_.size()) texts_.emplace_back().reserve(kTextRoom);
    std::string& kept = texts_[textsUsed_++];
    kept.assign(text);
    // The view is taken after the assign, which may move the characters to a larger buffer.
    c.text = kept;
    c.style = style;
    return c;
}

bool DrawList::SameDrawing(const DrawList& other) const {
    return camera_ == other.camera_ && background_ == other.background_ &&
           std::equal(commands().begin(), commands().end(), other.commands().begin(),
                      other.commands().end());
}

void DrawList::DrawOrder(std::vector<std::uint32_t>& out) const {
    // One number a command, read once: world before UI, then the sorting order, then the
    // insertion index, which makes an unstable sort keep insertion order (without the buffer
    // stable_sort allocates every frame). Sorting those touches no command again.
    keys_.resize(used_);
    for (std::size_t i = 0; i < used_; ++i) {
        const DrawCommand& c = commands_[i];
        // Flipping the sign bit makes -1, 0 and 1 into 0x7FFFFFFF, 0x80000000 and 0x80000001,
        // which compare rightly as unsigned.
        const auto order = std::uint64_t(std::uint32_t(c.order) ^ 0x80000000u);  // ints in order
        // Bit 63 is the space, bits 31 to 62 the order and bits 0 to 30 the index, so a list must
        // stay below 2^31 commands.
        keys_[i] = std::uint64_t(c.space == DrawSpace::Ui) << 63 | order << 31 | i;
    }
    if (keys_ == lastUnsorted_) {
        keys_.assign(lastSorted_.begin(), lastSorted_.end());
    } else if (!std::is_sorted(keys_.begin(), keys_.end())) {
        // Saved before the sort overwrites keys_; a list that arrives sorted skips this and leaves
        // the saved pair as it was.
        lastUnsorted_.assign(keys_.begin(), keys_.end());
        std::sort(keys_.begin(), keys_.end());
        lastSorted_.assign(keys_.begin(), keys_.end());
    }
    out.resize(used_);
    for (std::size_t i = 0; i < used_; ++i) out[i] = std::uint32_t(keys_[i] & 0x7FFFFFFFu);
}

}  // namespace platform
