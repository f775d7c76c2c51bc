#pragma once
// Draws a DrawList on a 2D canvas through a CanvasSink, as the SDL renderer draws it in a
// window: the whole output cleared to the background (the letterbox bars), the game area
// clipped, world commands through the list's camera, UI commands on the 1080 x 1920 canvas,
// text split and wrapped into lines. Pixel art is handed to the sink once per grid (and once
// more as a silhouette) and forgotten when the grid is gone or has gone unused for a while.
// What an opaque rectangle writes over anyway is left out, by the SDL renderer's rule
// (Occlusion.h): the clear leaves what the opening opaque rectangles cover, and a rectangle what
// a large opaque one drawn after it hides; only pixels wholly inside those are left, since the
// canvas smooths edges, so the picture is the same.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Damage.h"
#include "platform/render/DrawList.h"
#include "platform/render/Occlusion.h"
#include "platform/render/Viewport.h"
#include "platform/web/CanvasSink.h"

namespace platform {

class CanvasPainter {
public:
    explicit CanvasPainter(CanvasSink& sink) : sink_(sink) {}

    void Paint(const DrawList& list, const Viewport& viewport);
    // Paints only where `list` differs from `shown`, the list painted last, at the same size:
    // the footprints, old and new, of the few commands that changed (Damage.h: the death
    // screen's border changing colour), each painted again whole inside it, the rest of the
    // canvas left as it is. The same picture as Paint. False, painting nothing, when more than
    // that changed (then Paint).
    bool PaintChanges(const DrawList& list, const DrawList& shown, const Viewport& viewport);

    void SetMaxIdleFrames(int frames) { maxIdleFrames_ = frames; }
    // Whether what opaque rectangles write over is left out, by the clear and by rectangles (on
    // by default; off to compare, in tests and benchmarks: the picture is the same).
    void SetCullHidden(bool on) { cullHidden_ = on; }
    std::size_t images() const { return images_.size(); }

private:
    struct ImageKey {
        const PixelGrid* grid;
        bool flat;
        auto operator<=>(const ImageKey&) const = default;
    };
    struct Image {
        std::weak_ptr<const PixelGrid> owner;  // a new grid at a freed address is a new image
        std::uint32_t id = 0;
        std::uint64_t lastUsed = 0;
    };

    void FindOcclusion(const DrawList& list);
    void PaintAll(const DrawList& list);
    void EndFrame();
    void Clear(Color background);
    void PaintOne(const DrawCommand& c);
    void PaintText(const DrawCommand& c);
    std::uint32_t ImageFor(const std::shared_ptr<const PixelGrid>& grid, bool flat);
    void ForgetIdleImages();
    Vec2 Point(const DrawCommand& c, Vec2 p) const;
    float Scale(const DrawCommand& c) const;

    CanvasSink& sink_;
    Viewport viewport_;
    WorldCamera camera_;
    std::map<ImageKey, Image> images_;
    std::uint32_t nextImage_ = 1;
    std::uint64_t frame_ = 0;
    int maxIdleFrames_ = 120;
    bool cullHidden_ = true;
    Occlusion occlusion_;
    std::size_t drawing_ = 0;  // the place in the draw order of the command being painted
    Damage damage_;            // where PaintChanges paints
    // Reused frame to frame.
    std::vector<std::uint32_t> order_;
    std::vector<Vec2> polygon_, inner_;
    std::vector<std::string_view> paragraph_, lines_;
    std::vector<float> widths_;
    std::vector<Vec2> corners_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace platform
