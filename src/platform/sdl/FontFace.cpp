#include "platform/sdl/FontFace.h"

#include FT_MODULE_H

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>

namespace platform {
namespace {

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot read font file " + path);
    std::vector<char> data(std::size_t(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(data.data(), std::streamsize(data.size())))
        throw std::runtime_error("cannot read font file " + path);
    return data;
}

// TrueType, OpenType or a font collection, by the tag its file starts with.
bool LooksLikeFont(const std::vector<char>& data) {
    if (data.size() < 12) return false;
    const std::string_view tag(data.data(), 4);
    return tag == std::string_view("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" ||
           tag == "ttcf" || tag == "typ1";
}

}  // namespace

FontFace::FontFace(const std::string& file) : data_(ReadFile(file)) {
    // A file that is not a font fails here, at start-up, and not on the first label drawn.
    if (!LooksLikeFont(data_)) throw std::runtime_error("cannot open font " + file);
    if (FT_New_Library(memory_.memory(), &library_) != 0)
        throw std::runtime_error("cannot start FreeType");
    FT_Add_Default_Modules(library_);
    FT_Set_Default_Properties(library_);
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte*>(data_.data()),
                           FT_Long(data_.size()), 0, &face_) != 0) {
        face_ = nullptr;
        return;
    }
    // FreeType's auto-hinter studies the font's shapes the first time it fits a glyph, at any
    // size (a tenth of a millisecond or more, twenty glyphs' worth): here, not in the first
    // frame. It fits at the face's own size object, which the text cache does not draw with.
    if (FT_Set_Pixel_Sizes(face_, 0, 32) == 0)
        FT_Load_Glyph(face_, FT_Get_Char_Index(face_, 'a'), kLoadFlags);
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(face_);  // its sizes with it
    FT_Done_Library(library_);
}

}  // namespace platform
