#pragma once
// Rectangles written straight into a 32-bit (A)RGB surface with ordinary stores, with the pixels
// SDL's own fill gives: an opaque fill, and a blend with SDL's arithmetic (the colour
// premultiplied, then each channel scaled by 255 - alpha). Header only and SDL only, so a bare
// SDL2 program can draw exactly as the renderer does.
//
// Each loop is kept out of line and starts on a cache line: a program that links
// both the renderer and a replay of its calls (bench_frames) then runs one copy of each for both,
// and a standalone one the same code at the same alignment. Inlined, each copy landed wherever
// the code around it put it, and a store loop that happened to straddle a 64-byte line ran a
// tenth slower, which moved the engine-against-replay figures by more than the engine's work.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform::surface_fill {

// x / 255, exact for every product of two bytes plus a byte.
inline std::uint16_t Div255(std::uint16_t x) {
    return std::uint16_t((x + 1 + (x >> 8)) >> 8);
}

// `r` must lie inside `s`.
[[gnu::noinline, gnu::aligned(64)]] inline void FillRows(SDL_Surface* s, const SDL_Rect& r,
                                                         std::uint32_t pixel) {
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + std::ptrdiff_t(y) * s->pitch) + r.x;
        std::fill(row, row + r.w, pixel);
    }
}

// `r` must lie inside `s`. The loop over a row's bytes is one the compiler turns into vector
// code; SDL's software fill blends one pixel at a time through a general macro.
[[gnu::noinline, gnu::aligned(64)]] inline void BlendRows(SDL_Surface* s, const SDL_Rect& r,
                                                          SDL_Color k) {
    const std::uint16_t inva = std::uint16_t(255 - k.a);
    // ARGB8888 in memory, little-endian: blue, green, red, alpha.
    const std::uint8_t b = std::uint8_t(Div255(std::uint16_t(k.b * k.a)));
    const std::uint8_t g = std::uint8_t(Div255(std::uint16_t(k.g * k.a)));
    const std::uint8_t rr = std::uint8_t(Div255(std::uint16_t(k.r * k.a)));
    auto* base = static_cast<std::uint8_t*>(s->pixels);
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint8_t* p = base + std::ptrdiff_t(y) * s->pitch + std::ptrdiff_t(r.x) * 4;
        const int n = r.w * 4;
        for (int i = 0; i < n; i += 4) {
            p[i] = std::uint8_t(Div255(std::uint16_t(inva * p[i])) + b);
            p[i + 1] = std::uint8_t(Div255(std::uint16_t(inva * p[i + 1])) + g);
            p[i + 2] = std::uint8_t(Div255(std::uint16_t(inva * p[i + 2])) + rr);
            p[i + 3] = std::uint8_t(Div255(std::uint16_t(inva * p[i + 3])) + k.a);
        }
    }
}

// Whether the renderer can draw into `s` this way.
inline bool Writable(const SDL_Surface* s) {
    return s && (s->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                 s->format->format == SDL_PIXELFORMAT_RGB888);
}

}  // namespace platform::surface_fill
