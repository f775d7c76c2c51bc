/*
 * Splits text into lines, wraps each to a width and works out where the lines go in a box. Lines
 * and pieces are views into the caller's text, which must outlive them. The splitting and wrapping
 * forms that take a vector append to it, so pieces of several lines can gather in one list, while
 * AlignLines clears its own.
 */
#include "platform/render/TextLayout.h"

#include <cmath>

namespace platform {

void SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r') continue;
        lines.push_back(text.substr(start, i - start));
        // Steps over the second half of a "\r\n" pair, so "a\r\nb" gives "a" and "b" with no empty
        // line between.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    lines.push_back(text.substr(start));
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    SplitLines(text, lines);
    return lines;
}

// Greedy wrap: pieceEnd marks the last word known to fit. If five characters fit, "aa bb cc" grows
// to "aa bb", fails with "cc" added, and gives "aa bb" and "cc". Each try measures the whole
// piece, not a sum of words, so spaces and kerning count.
void WrapLine(std::string_view line, float maxWidth, const MeasureText& measure,
              std::vector<std::string_view>& pieces) {
    if (line.empty() || measure(line) <= maxWidth) return pieces.push_back(line);
    constexpr auto npos = std::string_view::npos;
    std::size_t pieceStart = 0, pieceEnd = 0, pos = 0;
    bool hasWord = false;
    for (std::size_t ws; (ws = line.find_first_not_of(' ', pos)) != npos;) {
        std::size_t we = line.find(' ', ws);
        if (we == npos) we = line.size();
        if (!hasWord) {
            pieceEnd = we;  // the first word goes on the line however wide it is
            hasWord = true;
        } else if (measure(line.substr(pieceStart, we - pieceStart)) <= maxWidth) {
            pieceEnd = we;
        } else {
            pieces.push_back(line.substr(pieceStart, pieceEnd - pieceStart));
            pieceStart = ws;
            pieceEnd = we;
        }
        pos = we;
    }
    // The last piece is still pending after the loop. A too-wide line of spaces alone has no word
    // and is kept whole, so every line yields at least one piece.
    pieces.push_back(hasWord ? line.substr(pieceStart, pieceEnd - pieceStart) : line);
}

std::vector<std::string_view> WrapLine(std::string_view line, float maxWidth,
                                       const MeasureText& measure) {
    std::vector<std::string_view> pieces;
    WrapLine(line, maxWidth, measure, pieces);
    return pieces;
}

void AlignLines(const ScreenBox& box, const std::vector<float>& lineWidths, float lineAdvance,
                float lineHeight, HAlign h, VAlign v, std::vector<Vec2>& corners) {
    const float blockHeight =
        lineWidths.empty() ? 0.0f : lineAdvance * float(lineWidths.size() - 1) + lineHeight;
    float y = box.y;
    if (v == VAlign::Middle) y += (box.h - blockHeight) * 0.5f;
    if (v == VAlign::Bottom) y += box.h - blockHeight;
    corners.clear();
    for (float w : lineWidths) {
        float x = box.x;
        if (h == HAlign::Center) x += (box.w - w) * 0.5f;
        if (h == HAlign::Right) x += box.w - w;
        // Only the stored corner is rounded; y keeps its fraction, so an advance of 10.4 from 0
        // gives 0, 10, 21 and the error never builds up. A line wider than the box gets a negative
        // offset and spills out on the left.
        corners.push_back({std::round(x), std::round(y)});
        y += lineAdvance;
    }
}

std::vector<Vec2> AlignLines(const ScreenBox& box, const std::vector<float>& lineWidths,
                             float lineAdvance, float lineHeight, HAlign h, VAlign v) {
    std::vector<Vec2> corners;
    AlignLines(box, lineWidths, lineAdvance, lineHeight, h, v, corners);
    return corners;
}

}  // namespace platform
