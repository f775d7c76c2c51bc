/*
 * Builds a fixed layout from index arithmetic, so each run draws the same picture, and splits the
 * work into setup and drawing. Scene's constructor gets its rectangles and strings from the free
 * functions and turns each string into a texture. Frame then replays those lists in order,
 * rectangles first and text on top, into a surface the caller can read through surface(). Failures
 * during construction throw with SDL's error text.
 */
#pragma once
// The benchmark frame, drawn with nothing but SDL2 and SDL_ttf: 200 rectangles and 20 text
// lines on a 1080 x 1920 software-rendered surface, the text rendered once and reused. This is
// the baseline the engine's renderer is measured against; it includes no engine header so the
// comparison is with what a hand-written SDL program costs.
#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bare {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kRects = 200, kTexts = 20, kFontPx = 48;

struct RectSpec {
    SDL_Rect rect;
    SDL_Color color;
};
struct TextSpec {
    std::string text;
    int x, y;  // top-left
    SDL_Color color;
};

// The game's bright palette on its dark field.
inline constexpr SDL_Color kField{15, 13, 31, 255};
inline constexpr std::array<SDL_Color, 4> kPalette{
    {{255, 51, 153, 255}, {26, 230, 255, 255}, {153, 255, 51, 255}, {255, 235, 59, 255}}};

inline std::vector<RectSpec> Rects() {
    std::vector<RectSpec> out;
    for (int i = 0; i < kRects; ++i) {
        const int w = 60 + (i % 5) * 20, h = 40 + (i % 7) * 10;
        // The modulus is the canvas minus the rectangle's own size, so none crosses an edge. For i
        // = 21, w = 80 and h = 40, giving x = 1113 % 1000 = 113 and y = 2037 % 1880 = 157.
        out.push_back({{(i * 53) % (kWidth - w), (i * 97) % (kHeight - h), w, h},
                       kPalette[std::size_t(i) % kPalette.size()]});
    }
    return out;
}

// Even lines start at x = 60 and odd ones at 560; the last line's top is 40 + 19 * 90 = 1750,
// inside the canvas.
inline std::vector<TextSpec> Texts() {
    std::vector<TextSpec> out;
    for (int i = 0; i < kTexts; ++i)
        out.push_back({"Puntuación " + std::to_string(i * 137), 60 + (i % 2) * 500, 40 + i * 90,
                       kPalette[std::size_t(i + 1) % kPalette.size()]});
    return out;
}

struct Free {
    void operator()(SDL_Surface* p) const { SDL_FreeSurface(p); }
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    void operator()(TTF_Font* p) const { TTF_CloseFont(p); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

struct Ttf {
    Ttf() {
        if (TTF_Init() != 0) throw std::runtime_error(SDL_GetError());
    }
    ~Ttf() { TTF_Quit(); }
    Ttf(const Ttf&) = delete;
    Ttf& operator=(const Ttf&) = delete;
};

class Scene {
public:
    explicit Scene(const char* fontFile)
        : surface_(
              SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(surface_ ? SDL_CreateSoftwareRenderer(surface_.get()) : nullptr),
          font_(TTF_OpenFont(fontFile, kFontPx)),
          rects_(Rects()) {
        // A failed surface leaves renderer_ null, so two tests cover all three resources.
        if (!renderer_ || !font_) throw std::runtime_error(SDL_GetError());
        for (const TextSpec& t : Texts()) {
            Owned<SDL_Surface> s{TTF_RenderUTF8_Blended(font_.get(), t.text.c_str(), t.color)};
            if (!s) throw std::runtime_error(SDL_GetError());
            // The texture holds its own copy of the pixels, so s can be freed at the end of each
            // pass.
            Owned<SDL_Texture> texture{SDL_CreateTextureFromSurface(renderer_.get(), s.get())};
            if (!texture) throw std::runtime_error(SDL_GetError());
            texts_.emplace_back(std::move(texture), SDL_Rect{t.x, t.y, s->w, s->h});
        }
    }

    void Frame() {
        SDL_Renderer* r = renderer_.get();
        SDL_SetRenderDrawColor(r, kField.r, kField.g, kField.b, kField.a);
        SDL_RenderClear(r);
        for (const RectSpec& s : rects_) {
            SDL_SetRenderDrawColor(r, s.color.r, s.color.g, s.color.b, s.color.a);
            SDL_RenderFillRect(r, &s.rect);
        }
        for (const auto& [texture, dst] : texts_) SDL_RenderCopy(r, texture.get(), nullptr, &dst);
        // SDL may queue draw calls; flushing makes it execute them before the caller reads the
        // surface.
        SDL_RenderFlush(r);
    }

    SDL_Surface* surface() const { return surface_.get(); }

private:
    // Declaration order matters: TTF_Init must precede opening the font, and reverse destruction
    // releases textures before their renderer, the renderer before its surface, and the font
    // before TTF_Quit.
    Ttf ttf_;
    Owned<SDL_Surface> surface_;
    Owned<SDL_Renderer> renderer_;
    Owned<TTF_Font> font_;
    std::vector<RectSpec> rects_;
    std::vector<std::pair<Owned<SDL_Texture>, SDL_Rect>> texts_;
};

}  // namespace bare
