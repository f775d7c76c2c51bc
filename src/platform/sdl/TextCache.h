#pragma once
// Rendered text lines kept as textures, so that a label showing the same words frame after
// frame costs one texture copy, not a glyph rasterisation.
//
// A line is rendered once in white and tinted when drawn: a label that fades or blinks between
// colours reuses the same texture. The key is (line text, pixel size); wrapping and alignment
// happen above the cache, line by line, so a changed line of a multi-line text re-renders
// alone. Entries unused for a number of frames are dropped, and so are fonts of sizes no
// longer drawn (a window being resized passes through many).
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
    // A view of a cached line; valid until the next EndFrame or Clear.
    struct Line {
        SDL_Texture* texture = nullptr;  // null for an empty line
        int width = 0, height = 0;
    };

    // Throws std::runtime_error when the font file cannot be read or parsed.
    TextCache(SDL_Renderer* renderer, const std::string& fontFile);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // One line of UTF-8 text at a pixel size, rendered on first use.
    Line Get(std::string_view text, int pixelSize);
    // Width in pixels, without rendering (for word wrapping).
    float Measure(std::string_view text, int pixelSize);
    // Distance between baselines of successive lines, and the height of one line's glyphs.
    int LineAdvance(int pixelSize);
    int LineHeight(int pixelSize);

    // Ends a frame: drops what went unused for longer than maxIdleFrames.
    void EndFrame();
    void SetMaxIdleFrames(int frames) { maxIdleFrames_ = frames; }
    int maxIdleFrames() const { return maxIdleFrames_; }
    void Clear();

    const Stats& stats() const { return stats_; }
    std::size_t size() const { return lines_.size(); }

    // Sizes below this are not drawn; above the maximum they are clamped (a huge font would
    // make textures bigger than any output).
    static constexpr int kMinPixelSize = 2;
    static constexpr int kMaxPixelSize = 1024;

private:
    struct Key {
        int size;
        std::string text;
    };
    struct KeyView {
        int size;
        std::string_view text;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if (a.size != b.size) return a.size < b.size;
            return std::string_view(a.text) < std::string_view(b.text);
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

    TTF_Font* Font(int pixelSize);
    Entry Render(const std::string& text, int pixelSize);
    static int Clamp(int pixelSize);

    SDL_Renderer* renderer_;
    TtfLibrary ttf_;
    std::vector<char> fontData_;  // the file, read once; every open font reads from it
    std::string fontFile_;
    std::map<int, FontEntry> fonts_;
    std::map<Key, Entry, KeyLess> lines_;
    std::string scratch_;  // SDL_ttf wants NUL-terminated strings
    std::uint64_t frame_ = 0;
    int maxIdleFrames_ = 120;
    Stats stats_;
};

}  // namespace platform
