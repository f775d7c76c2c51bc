#pragma once
// One frame's drawing, independent of any backend. Components fill it each frame; a backend
// (the SDL renderer, a headless recorder) turns it into pixels.
//
// Two spaces:
//   World  units of the level camera (see WorldCamera), y up
//   Ui     reference canvas pixels, 1080 x 1920, y down, origin top-left
// Draw order: every world command before every UI command; within a space, lower sorting order
// first, and equal orders in insertion order.
//
// Rotation is in degrees, counter-clockwise as seen on screen, about the command's centre, in
// both spaces (a UI designer and a level designer both see a positive angle turn the same way).
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Viewport.h"

namespace platform {

enum class DrawSpace : std::uint8_t { World, Ui };
enum class DrawShape : std::uint8_t { Rect, RoundRect, Ellipse, Triangle, Outline, Pixels, Text };
enum class HAlign : std::uint8_t { Left, Center, Right };
enum class VAlign : std::uint8_t { Top, Middle, Bottom };

// Palette-indexed pixel art, drawn with hard cell edges at any size. Shared and immutable so a
// sprite hands the same grid to the draw list every frame and the backend can keep one texture
// for it: to change the art, make a new grid.
struct PixelGrid {
    int width = 0, height = 0;
    std::vector<std::uint8_t> cells;  // row-major, top row first
    std::vector<Color> palette;       // an index past the end, or alpha 0, leaves the cell empty
    bool valid() const {
        return width > 0 && height > 0 && cells.size() == std::size_t(width) * std::size_t(height);
    }
};

struct TextStyle {
    float fontSize = 64;  // em size in the space's units (reference pixels for UI text)
    HAlign hAlign = HAlign::Center;
    VAlign vAlign = VAlign::Middle;
    bool wrap = false;  // also break lines at spaces so that each fits the box width
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// (A field added here is reset in DrawList::Add.)
struct DrawCommand {
    DrawShape shape = DrawShape::Rect;
    DrawSpace space = DrawSpace::Ui;
    int order = 0;
    Color color;
    Vec2 centre;                   // box shapes, pixel art, the text box; a triangle's centroid
    Vec2 size;                     // full width and height (an ellipse's diameters)
    float rotation = 0;            // degrees, counter-clockwise on screen, about centre
    float radius = 0;              // RoundRect corners
    float thickness = 0;           // Outline, drawn inside the box
    std::array<Vec2, 3> points{};  // Triangle
    std::shared_ptr<const PixelGrid> pixels;
    bool flat = false;  // Pixels: every filled cell in `color` (a silhouette) instead of tinted
    // Lines split at "\r\n" (or a lone '\n' or '\r'); UTF-8. Held by the list that made the
    // command, until its next Clear.
    std::string_view text;
    TextStyle style;

    // For chaining after an Add: list.AddRect(...).Rotated(30).
    DrawCommand& Rotated(float degrees) {
        rotation = degrees;
        return *this;
    }
    // The same drawing: every field alike, texts by their characters, art by its grid (a grid
    // never changes once shared).
    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// Where a point of c's space lands in output pixels, and how many output pixels one unit of
// c's space spans: the one mapping every painter and the damage finder use.
inline Vec2 OutputPoint(const DrawCommand& c, Vec2 p, const Viewport& v,
                        const WorldCamera& camera) {
    return c.space == DrawSpace::World ? v.WorldToOutput(p, camera) : v.CanvasToOutput(p);
}

inline float OutputScale(const DrawCommand& c, const Viewport& v, const WorldCamera& camera) {
    return c.space == DrawSpace::World ? v.scale() * camera.PixelsPerUnit() : v.scale();
}

class DrawList {
public:
    // Drops this frame's commands; the camera and background stay.
    // Keeps the commands' storage (texts included) for the next frame: a steady frame
    // allocates nothing however long its labels are.
    void Clear() { used_ = textsUsed_ = 0; }

    DrawList();
    // Commands point at the list's own texts: a list moves, it is not copied.
    DrawList(DrawList&&) = default;
    DrawList& operator=(DrawList&&) = default;
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    void SetCamera(const WorldCamera& camera) { camera_ = camera; }
    const WorldCamera& camera() const { return camera_; }
    // Fills the game area and the letterbox bars.
    void SetBackground(Color c) { background_ = c; }
    Color background() const { return background_; }

    // Each Add returns the new command, valid until the next Add or Clear.
    DrawCommand& AddRect(DrawSpace space, Vec2 centre, Vec2 size, Color color, int order = 0);
    DrawCommand& AddRoundRect(DrawSpace space, Vec2 centre, Vec2 size, float radius, Color color,
                              int order = 0);
    DrawCommand& AddEllipse(DrawSpace space, Vec2 centre, Vec2 size, Color color, int order = 0);
    DrawCommand& AddCircle(DrawSpace space, Vec2 centre, float radius, Color color, int order = 0) {
        return AddEllipse(space, centre, {radius * 2, radius * 2}, color, order);
    }
    DrawCommand& AddTriangle(DrawSpace space, Vec2 a, Vec2 b, Vec2 c, Color color, int order = 0);
    DrawCommand& AddOutline(DrawSpace space, Vec2 centre, Vec2 size, float thickness, Color color,
                            int order = 0);
    // `color` tints the art (white leaves it as drawn); see DrawCommand::flat.
    DrawCommand& AddPixels(DrawSpace space, Vec2 centre, Vec2 size,
                           std::shared_ptr<const PixelGrid> grid, Color color = Color::White(),
                           int order = 0);
    // Text laid out inside the box centred at `centre` of `boxSize`.
    DrawCommand& AddText(DrawSpace space, std::string_view text, Vec2 centre, Vec2 boxSize,
                         const TextStyle& style, Color color, int order = 0);

    std::span<const DrawCommand> commands() const { return {commands_.data(), used_}; }
    std::size_t size() const { return used_; }
    bool empty() const { return used_ == 0; }

    // Whether `other` draws the very same picture: the same camera, background and commands in
    // the same order. A backend given the same list twice in a row may keep what it showed.
    bool SameDrawing(const DrawList& other) const;

    // Indices into commands() in draw order. Fills a caller-owned vector so a backend reuses
    // its storage frame after frame.
    void DrawOrder(std::vector<std::uint32_t>& out) const;

private:
    DrawCommand& Add(DrawShape shape, DrawSpace space, Color color, int order);

    std::vector<DrawCommand> commands_;  // the first used_ are this frame's
    std::size_t used_ = 0;
    // The frame's texts, the n-th in the n-th string: a label is mostly the same n-th text
    // frame after frame, so its string has the room already, wherever the label's command
    // falls among the others. A deque, so that a string's characters never move.
    // A scene's worth of texts has room from the start: a banner popping in mid-level, which
    // moves the texts after it one string along, finds room there too.
    static constexpr std::size_t kTexts = 32, kTextRoom = 128;
    std::deque<std::string> texts_;
    std::size_t textsUsed_ = 0;
    // DrawOrder's, kept for its storage; a screen's worth from the start, so that drawing a
    // list made this frame sorts it without the heap.
    static constexpr std::size_t kKeys = 256;
    mutable std::vector<std::uint64_t> keys_;
    // The keys last sorted, as they came, and sorted: a scene draws the same orders in the same
    // sequence frame after frame, and then the sort is known without sorting.
    mutable std::vector<std::uint64_t> lastUnsorted_, lastSorted_;
    WorldCamera camera_;
    Color background_{0.05f, 0.05f, 0.08f, 1};
};

}  // namespace platform
