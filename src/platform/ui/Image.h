#pragma once
#include <string_view>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class DrawList;
struct CanvasPlacement;

enum class ImageShape : std::uint8_t { Rect, RoundRect, Circle };

template <class E>
struct EnumNames;
template <>
struct EnumNames<ImageShape> {
    static constexpr const char* kType = "shape";
    static constexpr std::pair<std::string_view, ImageShape> kNames[] = {
        {"rect", ImageShape::Rect},
        {"roundrect", ImageShape::RoundRect},
        {"circle", ImageShape::Circle}};
};

// A filled shape on the canvas (a panel, a button face), `size` reference pixels centred on
// the object. A clear colour draws nothing: an invisible button is an Image with alpha 0.
class Image : public Component {
public:
    LD_COMPONENT(Image)
    std::string_view PartName() const override { return "image"; }
    void Describe(Fields& f) override;

    void SetColor(Color c) { color = c; }
    // Its shape at `at`, shaded as the button on its object shows a press or a switch-off.
    void Draw(DrawList& list, const CanvasPlacement& at) const;

    Color color = Color::White();
    Vec2 size{100, 100};
    ImageShape shape = ImageShape::Rect;
    float radius = 24;  // roundrect corners, reference pixels
    int order = 0;
};

}  // namespace platform
