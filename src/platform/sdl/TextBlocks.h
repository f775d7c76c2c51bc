#pragma once
// Whole texts as the frames before drew them: each kept as its ready list of glyph copies (the
// atlas piece and where on the output it goes), so a label drawn again where it was, in the
// same colour and size, costs one lookup and then its copies, with nothing split, wrapped,
// measured or aligned again. A menu is mostly such labels.
//
// Its memory is set aside once; when it fills up, every text is forgotten and laid out afresh
// as drawn. The pieces belong to TextCache's atlas: when that is emptied (its generation
// moves on), so is this.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextSpans.h"

namespace platform {

class TextBlocks {
public:
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect src, dst;
    };
    // Everything besides the text that decides where its glyphs go and which pieces they are.
    struct Key {
        ScreenBox box;  // output pixels
        int pixelSize = 0;
        SDL_Color tint{255, 255, 255, 255};
        TextStyle style;
    };

    TextBlocks();

    // Whether `text` laid out under `key` is kept (and the atlas has not moved on to
    // `generation` since); its copies are then copies().
    bool Find(const Key& key, std::string_view text, std::uint64_t generation);
    // Keeps `copies` as the layout of `text` under `key`; a text too big for all the room
    // there is is not kept.
    void Keep(const Key& key, std::string_view text, std::uint64_t generation,
              std::span<const Copy> copies);
    // Copies of the text just found or kept; valid until the next Find or Keep.
    std::span<const Copy> copies() const { return found_; }

    std::size_t size() const { return kept_.size(); }

private:
    static std::uint64_t Hash(const Key& key, std::string_view text);
    static bool SameKey(const Key& a, const Key& b);
    // Forgets everything when the atlas has moved on; whether it had.
    bool Renew(std::uint64_t generation);

    TextSpans<Copy, Key> kept_;
    std::span<const Copy> found_;
    std::uint64_t generation_ = 0;
};

}  // namespace platform
