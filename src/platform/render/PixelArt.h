#pragma once
// Small pixel-art pictures from content/sprites:
//   {"palette": {"a": "#ff00aa", "b": "#22ddff80"}, "rows": ["..aa..", ".abba."]}
// '.' and ' ' are transparent; every other character must be in the palette. The picture is
// kept as one shared palette grid, so every sprite showing it hands the draw list the same grid
// and the backend keeps a single texture for it, drawn with hard cell edges at any size.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Color.h"
#include "platform/render/DrawList.h"

namespace platform {

class Content;

struct PixelArt {
    static constexpr const char* kKind = "sprites";

    std::string name;
    std::shared_ptr<const PixelGrid> grid;
};

// Throws LoadError naming the file and the fault.
std::shared_ptr<const PixelArt> ParsePixelArt(const nlohmann::ordered_json& json,
                                              const std::string& file, const std::string& name);

// Makes content/sprites loadable as PixelArt assets.
void AddPixelArtKind(Content& content);

}  // namespace platform
