#pragma once
// What a window shows: its renderer's output read back as RGBA bytes, row after row, for tests
// that compare one window's picture with another's (a frame drawn in part against one drawn
// whole, a kept frame against the one before).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/SdlWindow.h"

namespace test_support {

inline std::vector<std::uint8_t> Shown(platform::SdlWindow& window) {
    SDL_Renderer* r = SDL_GetRenderer(window.native());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4), 0)
        << SDL_GetError();
    return pixels;
}

}  // namespace test_support
