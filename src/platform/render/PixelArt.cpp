/*
 * Turns a sprite's JSON palette and text rows into a grid of one-byte palette indices. ReadPalette
 * runs first: it fills the grid's colours and returns the character map by which each row is then
 * translated. Every fault found throws LoadError, so a PixelArt is returned only with a complete
 * rectangular grid.
 */
#include "platform/render/PixelArt.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Content.h"
#include "platform/core/Describe.h"

namespace platform {

namespace {

// Past the palette's end: the grid's way of saying "empty cell".
constexpr std::uint8_t kEmpty = 255;
// A side of the grid, in cells: art, not a photograph.
constexpr std::size_t kMaxArtSide = 1024;

bool Transparent(char c) {
    return c == '.' || c == ' ';
}

// Palette characters to grid indices, filling the grid's palette in file order.
std::map<char, std::uint8_t> ReadPalette(const Json& json, const std::string& file,
                                         PixelGrid& grid) {
    auto it = json.find("palette");
    if (it == json.end() || !it->is_object())
        throw LoadError(file + ": a sprite needs a \"palette\" object");
    std::map<char, std::uint8_t> index;
    for (const auto& [key, value] : it->items()) {
        // The size is in bytes, so a character outside ASCII, which takes several in UTF-8, is
        // refused.
        if (key.size() != 1 || Transparent(key[0]))
            throw LoadError(file + ": palette key \"" + key +
                            "\" must be one character other than '.' and ' '");
        Color c;
        if (auto e = slot_detail::LoadColor(c, value); !e.empty())
            throw LoadError(file + ": palette \"" + key + "\": " + e);
        // Takes the size before the push, so the first key gets 0. Keys are one byte with two
        // values barred, which allows at most 254 colours, so no index can reach kEmpty.
        index[key[0]] = static_cast<std::uint8_t>(grid.palette.size());
        grid.palette.push_back(c);
    }
    return index;
}

}  // namespace

std::shared_ptr<const PixelArt> ParsePixelArt(const Json& json, const std::string& file,
                                              const std::string& name) {
    if (!json.is_object()) throw LoadError(file + ": a sprite must be an object");
    auto grid = std::make_shared<PixelGrid>();
    const auto index = ReadPalette(json, file, *grid);
    auto rows = json.find("rows");
    if (rows == json.end() || !rows->is_array() || rows->empty())
        throw LoadError(file + ": a sprite needs a non-empty \"rows\" array");

    if (rows->size() > kMaxArtSide)
        throw LoadError(file + ": at most " + std::to_string(kMaxArtSide) + " rows");
    grid->height = static_cast<int>(rows->size());
    for (int y = 0; y < grid->height; ++y) {
        const Json& row = (*rows)[static_cast<std::size_t>(y)];
        const std::string where = file + ": row " + std::to_string(y);
        if (!row.is_string()) throw LoadError(where + " is not text");
        const auto text = row.get<std::string>();
        if (text.size() > kMaxArtSide)
            throw LoadError(where + " is over " + std::to_string(kMaxArtSide) + " wide");
        // Row 0 sets the width and the others must match it, which puts cell (x, y) at y * width +
        // x. With rows "..aa.." and ".abba.", the first b is at 1 * 6 + 2 = 8.
        if (y == 0) grid->width = static_cast<int>(text.size());
        if (static_cast<int>(text.size()) != grid->width)
            throw LoadError(where + " is " + std::to_string(text.size()) + " wide, row 0 is " +
                            std::to_string(grid->width));
        for (char c : text) {
            if (Transparent(c)) {
                grid->cells.push_back(kEmpty);
                continue;
            }
            auto p = index.find(c);
            if (p == index.end())
                throw LoadError(where + ": '" + std::string(1, c) + "' is not in the palette");
            grid->cells.push_back(p->second);
        }
    }
    // Reached when every row is an empty string; uneven rows have already failed above.
    if (grid->width == 0) throw LoadError(file + ": rows are empty");

    auto art = std::make_shared<PixelArt>();
    art->name = name;
    art->grid = std::move(grid);
    return art;
}

void AddPixelArtKind(Content& content) {
    // A repeated call leaves the kind that is already registered as it is.
    if (content.HasKind<PixelArt>()) return;
    content.AddKind<PixelArt>(&ParsePixelArt);
}

}  // namespace platform
