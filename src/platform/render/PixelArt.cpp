#include "platform/render/PixelArt.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Content.h"
#include "platform/core/Describe.h"

namespace platform {

namespace {

bool Transparent(char c) { return c == '.' || c == ' '; }

std::map<char, Color> ReadPalette(const Json& json, const std::string& file) {
    auto it = json.find("palette");
    if (it == json.end() || !it->is_object())
        throw LoadError(file + ": a sprite needs a \"palette\" object");
    std::map<char, Color> palette;
    for (const auto& [key, value] : it->items()) {
        if (key.size() != 1 || Transparent(key[0]))
            throw LoadError(file + ": palette key \"" + key +
                            "\" must be one character other than '.' and ' '");
        Color c;
        if (auto e = slot_detail::LoadColor(c, value); !e.empty())
            throw LoadError(file + ": palette \"" + key + "\": " + e);
        palette[key[0]] = c;
    }
    return palette;
}

}  // namespace

std::shared_ptr<const PixelArt> ParsePixelArt(const Json& json, const std::string& file,
                                              const std::string& name) {
    if (!json.is_object()) throw LoadError(file + ": a sprite must be an object");
    const auto palette = ReadPalette(json, file);
    auto rows = json.find("rows");
    if (rows == json.end() || !rows->is_array() || rows->empty())
        throw LoadError(file + ": a sprite needs a non-empty \"rows\" array");

    auto art = std::make_shared<PixelArt>();
    art->name = name;
    art->height = static_cast<int>(rows->size());
    for (int y = 0; y < art->height; ++y) {
        const Json& row = (*rows)[static_cast<std::size_t>(y)];
        if (!row.is_string()) throw LoadError(file + ": row " + std::to_string(y) + " is not text");
        const auto text = row.get<std::string>();
        if (y == 0) art->width = static_cast<int>(text.size());
        if (static_cast<int>(text.size()) != art->width)
            throw LoadError(file + ": row " + std::to_string(y) + " is " +
                            std::to_string(text.size()) + " wide, row 0 is " +
                            std::to_string(art->width));
        for (int x = 0; x < art->width;) {
            const char c = text[static_cast<std::size_t>(x)];
            int end = x + 1;
            while (end < art->width && text[static_cast<std::size_t>(end)] == c) ++end;
            if (!Transparent(c)) {
                auto p = palette.find(c);
                if (p == palette.end())
                    throw LoadError(file + ": row " + std::to_string(y) + ": '" +
                                    std::string(1, c) + "' is not in the palette");
                art->runs.push_back({x, y, end - x, p->second});
            }
            x = end;
        }
    }
    if (art->width == 0) throw LoadError(file + ": rows are empty");
    return art;
}

void AddPixelArtKind(Content& content) {
    if (content.HasKind<PixelArt>()) return;
    content.AddKind<PixelArt>(&ParsePixelArt);
}

}  // namespace platform
