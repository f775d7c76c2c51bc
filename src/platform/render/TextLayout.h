#pragma once
// Text layout that needs no font library: line splitting, word wrapping against a measuring
// function, and placing lines inside a box. The backend measures; this decides where things go.
#include <functional>
#include <string_view>
#include <vector>

#include "platform/render/DrawList.h"

namespace platform {

// Each function appends to (or fills) a vector the caller owns, so a renderer that keeps its
// vectors from frame to frame lays text out without touching the heap; the forms returning a
// new vector are for callers that keep nothing.

// Lines of `text`, split at "\r\n", '\n' or a lone '\r' (content written on any system breaks
// the same way). An empty text is one empty line; a trailing break adds an empty last line.
void SplitLines(std::string_view text, std::vector<std::string_view>& out);
std::vector<std::string_view> SplitLines(std::string_view text);

// Breaks one line at spaces so that each piece measures at most `maxWidth`. A single word wider
// than that stays whole on its own line (cutting a word mid-way reads worse than overflowing).
// The spaces at a break are dropped.
using MeasureText = std::function<float(std::string_view)>;
void WrapLine(std::string_view line, float maxWidth, const MeasureText& measure,
              std::vector<std::string_view>& out);
std::vector<std::string_view> WrapLine(std::string_view line, float maxWidth,
                                       const MeasureText& measure);

// Top-left corner of each line, aligned inside `box` (top-left corner plus size, y down).
// Lines start `lineAdvance` apart and each is `lineHeight` tall (a font's line skip is larger
// than its glyph height; counting the skip below the last line would push centred text up).
// Corners are whole numbers so glyphs stay crisp. `out` is cleared first.
void AlignLines(const ScreenBox& box, const std::vector<float>& lineWidths, float lineAdvance,
                float lineHeight, HAlign h, VAlign v, std::vector<Vec2>& out);
std::vector<Vec2> AlignLines(const ScreenBox& box, const std::vector<float>& lineWidths,
                             float lineAdvance, float lineHeight, HAlign h, VAlign v);

}  // namespace platform
