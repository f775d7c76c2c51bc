#pragma once
#include <string_view>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Content.h"
#include "platform/core/Math.h"
#include "platform/render/PixelArt.h"

namespace platform {

// How a sprite's colour applies. Normal: the art's own colours times the sprite colour (a white
// sprite shows the art as drawn). Silhouette: every visible pixel in the sprite colour alone,
// for a flat shadow or a flash.
enum class DrawMode : std::uint8_t { Normal, Silhouette };

// "normal" or "silhouette"; an unknown name is Normal, so a bad name shows the art as drawn.
DrawMode FindDrawMode(std::string_view name);

enum class SpriteShape : std::uint8_t { Rect, RoundRect, Circle, Triangle, Outline, Pixels };

template <class E>
struct EnumNames;
template <>
struct EnumNames<DrawMode> {
    static constexpr const char* kType = "mode";
    static constexpr std::pair<std::string_view, DrawMode> kNames[] = {
        {"normal", DrawMode::Normal}, {"silhouette", DrawMode::Silhouette}};
};
template <>
struct EnumNames<SpriteShape> {
    static constexpr const char* kType = "shape";
    static constexpr std::pair<std::string_view, SpriteShape> kNames[] = {
        {"rect", SpriteShape::Rect},       {"roundrect", SpriteShape::RoundRect},
        {"circle", SpriteShape::Circle},   {"triangle", SpriteShape::Triangle},
        {"outline", SpriteShape::Outline}, {"pixels", SpriteShape::Pixels}};
};

// Something drawn in the world: a shape or a pixel-art picture, `size` world units across at
// the object's position, scaled by its lossy scale and turned by its rotation. Lower `order`
// draws first; equal orders draw in scene order.
class Sprite : public Component {
public:
    LD_COMPONENT(Sprite)
    std::string_view PartName() const override { return "sprite"; }
    void Describe(Fields& f) override;

    void SetColor(Color c) { color = c; }
    bool visible() const { return visible_; }
    void SetVisible(bool v) { visible_ = v; }
    DrawMode mode() const { return mode_; }
    void SetMode(DrawMode m) { mode_ = m; }
    // Drawn in `m` with a plain white tint: a flat white flash in Silhouette, the art as drawn
    // in Normal.
    void DrawWhite(DrawMode m) {
        mode_ = m;
        color = Color::White();
    }
    // For controls and animation events, which call operations by name.
    void ToggleMode() {
        mode_ = mode_ == DrawMode::Normal ? DrawMode::Silhouette : DrawMode::Normal;
    }
    void SetAlpha(float a) { color.a = a; }

    SpriteShape shape = SpriteShape::Rect;
    Vec2 size{1, 1};
    Color color = Color::White();
    int order = 0;
    float radius = 0.2f;     // roundrect corners, world units
    float thickness = 0.1f;  // outline stroke, world units
    Asset<PixelArt> art;     // for "pixels"

private:
    bool visible_ = true;
    DrawMode mode_ = DrawMode::Normal;
};

}  // namespace platform
