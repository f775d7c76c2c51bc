#pragma once
// Where the 9:16 game area sits in a window, and the mappings between the three coordinate
// systems the game uses:
//   output pixels  the drawable's real pixels (high-DPI aware), y down, origin top-left
//   canvas pixels  the reference canvas, 1080 x 1920, y down, origin top-left
//   world units    the level's orthographic camera, y up
// Window points (what SDL reports mouse positions in) differ from output pixels on high-DPI
// displays, and touches arrive as 0..1 of the window, so both have their own entry point.
#include "platform/core/Math.h"

namespace platform {

inline constexpr float kCanvasWidth = 1080.0f;
inline constexpr float kCanvasHeight = 1920.0f;
// The level view shows this many world units of height.
inline constexpr float kDefaultViewHeight = 20.0f;

// An axis-aligned box: top-left corner and size, in whatever space the caller uses.
struct ScreenBox {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    friend bool operator==(const ScreenBox&, const ScreenBox&) = default;
};

// The level camera: what world point is at the centre of the game area, and how many world
// units of height the game area shows. Width follows from the 9:16 canvas.
struct WorldCamera {
    Vec2 centre{0, 0};
    float viewHeight = kDefaultViewHeight;
    friend bool operator==(const WorldCamera&, const WorldCamera&) = default;

    float PixelsPerUnit() const { return kCanvasHeight / viewHeight; }
    Vec2 WorldToCanvas(Vec2 world) const;
    Vec2 CanvasToWorld(Vec2 canvas) const;
};

class Viewport {
public:
    Viewport() = default;
    // The canvas fitted (aspect kept, centred) into an output of that many pixels; window
    // points default to output pixels (no high-DPI scaling).
    static Viewport Fit(int outputWidth, int outputHeight);
    // Same, for a window whose point size differs from its pixel size (high DPI).
    static Viewport Fit(int outputWidth, int outputHeight, int windowWidth, int windowHeight);

    int outputWidth() const { return outputW_; }
    int outputHeight() const { return outputH_; }
    // Output pixels per canvas pixel.
    float scale() const { return scale_; }
    // The game area in output pixels, snapped to whole pixels so the bars have crisp edges.
    // Everything outside it is letterbox bar.
    ScreenBox gameArea() const { return gameArea_; }
    bool empty() const { return scale_ <= 0.0f; }

    Vec2 CanvasToOutput(Vec2 canvas) const;
    Vec2 OutputToCanvas(Vec2 output) const;
    // Mouse positions: window points, as SDL reports them.
    Vec2 WindowToCanvas(Vec2 windowPoint) const;
    // Touches: 0..1 across the whole window, as SDL reports them.
    Vec2 TouchToCanvas(Vec2 normalised) const;

    Vec2 WorldToOutput(Vec2 world, const WorldCamera& camera) const {
        return CanvasToOutput(camera.WorldToCanvas(world));
    }
    Vec2 OutputToWorld(Vec2 output, const WorldCamera& camera) const {
        return camera.CanvasToWorld(OutputToCanvas(output));
    }

    friend bool operator==(const Viewport&, const Viewport&) = default;

private:
    int outputW_ = 0, outputH_ = 0;
    int windowW_ = 0, windowH_ = 0;
    float scale_ = 0;
    float originX_ = 0, originY_ = 0;  // canvas (0,0) in output pixels
    ScreenBox gameArea_;
};

// Canvas pixels to the 0..1 game-area fractions that input events carry, and back.
inline Vec2 CanvasToUnit(Vec2 canvas) {
    return {canvas.x / kCanvasWidth, canvas.y / kCanvasHeight};
}
inline Vec2 UnitToCanvas(Vec2 unit) {
    return {unit.x * kCanvasWidth, unit.y * kCanvasHeight};
}

}  // namespace platform
