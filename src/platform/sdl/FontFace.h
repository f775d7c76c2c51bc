#pragma once
// The font text is set in, ready for FreeType: the file read once, FreeType started in memory
// of its own (FontMemory), the face opened from the file's bytes and studied by the hinter. It
// needs nothing of SDL, so it can be made on one thread and handed to the text cache on another
// (the desktop loop makes it beside the game's content while the window opens); after that it is
// used on one thread at a time.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "platform/sdl/FontMemory.h"

namespace platform {

class FontFace {
public:
    // Throws std::runtime_error when the file cannot be read, is not a font, or FreeType
    // cannot start. A font whose face FreeType then cannot open draws no text.
    explicit FontFace(const std::string& file);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // How every glyph is loaded. Light hinting: the font's own hinting programs take twice as
    // long to rasterise a screen of text; at the game's sizes the lighter fit reads the same.
    static constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT;

    // Null when FreeType could not open the face.
    FT_Face face() const { return face_; }

private:
    std::vector<char> data_;  // the file; the face reads from it
    FontMemory memory_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

}  // namespace platform
