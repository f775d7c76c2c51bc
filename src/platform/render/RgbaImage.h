#pragma once
// A plain 8-bit RGBA picture in memory: what a screenshot reads back and what a golden-image
// check compares.
#include <cstdint>
#include <vector>

namespace platform {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel, no padding

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(std::size_t(w) * std::size_t(h) * 4) {}
    bool empty() const { return width <= 0 || height <= 0; }
    Rgba8 at(int x, int y) const {
        const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void set(int x, int y, Rgba8 c) {
        std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }
};

// How far apart two pictures of the same size are; anti-aliasing and font hinting differ a
// little between machines, so checks compare these against a tolerance, not for equality.
struct ImageDifference {
    bool sameSize = false;
    double meanAbsolute = 0;  // mean |a - b| over every channel of every pixel, 0..255
    double fractionOver = 0;  // fraction of pixels with some channel off by more than...
    int threshold = 0;        // ...this much
};

ImageDifference CompareImages(const RgbaImage& a, const RgbaImage& b, int threshold = 64);

}  // namespace platform
