#pragma once
// Small pixel-art pictures from content/sprites:
//   {"palette": {"a": "#ff00aa", "b": "#22ddff80"}, "rows": ["..aa..", ".abba."]}
// '.' and ' ' are transparent; every other character must be in the palette. The picture is
// kept as horizontal runs of one colour, so drawing it is a handful of rectangles that stay
// crisp at any window size (no texture filtering, no resampling).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Color.h"

namespace platform {

class Content;

struct PixelArt {
    static constexpr const char* kKind = "sprites";

    struct Run {
        int x = 0, y = 0;  // from the top-left pixel, y down
        int length = 1;
        Color color;
    };

    std::string name;
    int width = 0, height = 0;
    std::vector<Run> runs;  // row by row, left to right
};

// Throws LoadError naming the file and the fault.
std::shared_ptr<const PixelArt> ParsePixelArt(const nlohmann::ordered_json& json,
                                              const std::string& file, const std::string& name);

// Makes content/sprites loadable as PixelArt assets.
void AddPixelArtKind(Content& content);

}  // namespace platform
