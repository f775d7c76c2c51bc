#pragma once
// The CanvasSink of the page's 2D canvas.
#include "platform/render/Viewport.h"
#include "platform/web/CanvasSink.h"

namespace platform {

class BrowserCanvas final : public CanvasSink {
public:
    // The page's canvas now: output pixels and CSS pixels (pointer positions come in those).
    static Viewport PageViewport();

    void Clear(Color c) override;
    void Clip(const ScreenBox& box) override;
    void Unclip() override;
    void FillRect(const ScreenBox& box, Color c) override;
    void FillPolygon(std::span<const Vec2> points, Color c) override;
    void FillRing(std::span<const Vec2> outer, std::span<const Vec2> inner, Color c) override;
    void DefineImage(std::uint32_t id, int width, int height,
                     std::span<const std::uint8_t> rgba) override;
    void ForgetImage(std::uint32_t id) override;
    void DrawImage(std::uint32_t id, Vec2 centre, Vec2 size, float degrees, Color tint) override;
    void FillText(std::string_view line, int pixelSize, Vec2 at, float degrees, Vec2 pivot,
                  Color c) override;
    float MeasureText(std::string_view line, int pixelSize) override;
    float LineAdvance(int pixelSize) override;
    float LineHeight(int pixelSize) override;
};

}  // namespace platform
