#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

class DrawList;
struct CanvasPlacement;

enum class TextAlign : std::uint8_t { Left, Center, Right };

template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAlign> {
    static constexpr const char* kType = "align";
    static constexpr std::pair<std::string_view, TextAlign> kNames[] = {
        {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
};

// Text on the canvas, in a box of `size` reference pixels centred on the object; lines are
// aligned within the box and the block is centred in it vertically. "\r\n" (or a lone "\n")
// breaks a line; with `wrap`, spaces do too where a line would leave the box. The component's
// enabled flag shows or hides it.
class Label : public Component {
public:
    LD_COMPONENT(Label)
    std::string_view PartName() const override { return "label"; }
    void Describe(Fields& f) override;

    void SetText(std::string t) { text = std::move(t); }
    void SetFontSize(float px) { fontSize = px; }
    void SetColor(Color c) { color = c; }
    // Its text at `at`; nothing while the text is empty or clear.
    void Draw(DrawList& list, const CanvasPlacement& at) const;

    std::string text;
    float fontSize = 64;  // reference pixels
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    Vec2 size{800, 120};
    int order = 0;
    bool wrap = false;  // also break lines at spaces to fit the box width
};

}  // namespace platform
