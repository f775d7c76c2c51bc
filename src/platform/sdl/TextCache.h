#pragma once
// Rendered text lines kept as textures, so that a label showing the same words frame after
// frame costs one texture copy, not a glyph rasterisation.
//
// How colour is applied depends on the renderer. A GPU tints for free, so there each line is
// rendered once in white and tinted when drawn: a label that fades or blinks reuses one
// texture. SDL's software renderer (offscreen, screenshots, machines without a GPU) has no fast
// path for tinted copies — a tinted line costs several times a re-rasterisation — so there the
// colour is baked into the texture, and a line drawn in a new colour replaces its texture in
// the old one (unless both colours are drawn in the same frame).
//
// The key is (line text, pixel size, baked colour). Wrapping and alignment happen above the
// cache, line by line, so a changed line of a multi-line text re-renders alone. Entries unused
// for a number of frames are dropped, and so are fonts of sizes no longer drawn for a minute (a
// window being resized passes through many).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/SdlHandles.h"

namespace platform {

class TextCache {
public:
    struct Stats {
        std::size_t texturesCreated = 0;
        std::size_t hits = 0;
        std::size_t evicted = 0;
        std::size_t fontsOpened = 0;
    };
    // A view of a cached line; valid until the next Get of the same line, EndFrame or Clear.
    struct Line {
        SDL_Texture* texture = nullptr;  // null for an empty line
        int width = 0, height = 0;
        bool baked = false;  // already in its colour: draw untinted
    };

    // Throws std::runtime_error when the font file cannot be read or parsed. Colours are baked
    // when `renderer` is SDL's software renderer.
    TextCache(SDL_Renderer* renderer, const std::string& fontFile);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // One line of UTF-8 text at a pixel size, rendered on first use. `color` matters only
    // when colours are baked.
    Line Get(std::string_view text, int pixelSize, SDL_Color color = {255, 255, 255, 255});
    // Width in pixels, without rendering (for word wrapping).
    float Measure(std::string_view text, int pixelSize);
    // Distance between successive lines, and the height of one line's glyphs.
    int LineAdvance(int pixelSize);
    int LineHeight(int pixelSize);

    // Ends a frame: drops what went unused for longer than maxIdleFrames.
    void EndFrame();
    void SetMaxIdleFrames(int frames) { maxIdleFrames_ = frames; }
    int maxIdleFrames() const { return maxIdleFrames_; }
    void SetBakeColors(bool bake);
    bool bakeColors() const { return bake_; }
    void Clear();

    const Stats& stats() const { return stats_; }
    std::size_t size() const { return lines_.size(); }

    // Sizes below this are not drawn; above the maximum they are clamped (a huge font would
    // make textures bigger than any output).
    static constexpr int kMinPixelSize = 2;
    // Frames a font of a size no longer drawn is kept: a minute at 60 frames a second.
    static constexpr int kFontIdleFrames = 3600;
    static constexpr int kMaxPixelSize = 1024;

private:
    struct Key {
        int size;
        std::uint32_t rgba;
        std::string text;
    };
    struct KeyView {
        int size;
        std::uint32_t rgba;
        std::string_view text;
    };
    // Ordered by size and text first, so the colours of one line sit together.
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if (a.size != b.size) return a.size < b.size;
            if (const int c = std::string_view(a.text).compare(b.text); c != 0) return c < 0;
            return a.rgba < b.rgba;
        }
    };
    struct Entry {
        SdlPtr<SDL_Texture> texture;
        int width = 0, height = 0;
        std::uint64_t lastUsed = 0;
    };
    struct FontEntry {
        SdlPtr<TTF_Font> font;
        std::uint64_t lastUsed = 0;
    };
    using LineMap = std::map<Key, Entry, KeyLess>;

    TTF_Font* Font(int pixelSize);
    Entry Render(const std::string& text, int pixelSize, SDL_Color color);
    // Drops the line's textures in other colours that this frame has not drawn.
    void DropStaleColors(const KeyView& key);
    static int Clamp(int pixelSize);

    SDL_Renderer* renderer_;
    TtfLibrary ttf_;
    std::vector<char> fontData_;  // the file, read once; every open font reads from it
    std::string fontFile_;
    std::map<int, FontEntry> fonts_;
    LineMap lines_;
    std::string scratch_;  // SDL_ttf wants NUL-terminated strings
    std::uint64_t frame_ = 0;
    int maxIdleFrames_ = 120;
    bool bake_ = false;
    Stats stats_;
};

}  // namespace platform
