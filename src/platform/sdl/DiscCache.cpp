#include "platform/sdl/DiscCache.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

SdlPtr<SDL_Texture> MakeDisc(SDL_Renderer* renderer, int radius) {
    const int size = 2 * radius;
    SdlPtr<SDL_Surface> s{
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!s) return nullptr;
    // Each pixel's coverage from its centre's distance to the edge: full inside, none outside,
    // graded over one pixel across the edge.
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - float(radius), dy = float(y) + 0.5f - float(radius);
            const float cover = std::clamp(float(radius) - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            row[x] = Uint32(std::lround(cover * 255.0f)) << 24 | 0x00ffffffu;
        }
    }
    SdlPtr<SDL_Texture> t{SDL_CreateTextureFromSurface(renderer, s.get())};
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

int DiscCache::RadiusFor(float radius) {
    int r = kSmallest;
    for (int i = 1; i < kSizes && float(r) < radius; ++i) r *= 2;
    return r;
}

SDL_Texture* DiscCache::Texture(int radius, bool translucent, bool stretched) {
    int i = 0;
    while (i + 1 < kSizes && (kSmallest << i) < radius) ++i;
    auto& disc = discs_[std::size_t((int(translucent) * 2 + int(stretched)) * kSizes + i)];
    if (!disc) disc = MakeDisc(renderer_, kSmallest << i);
    return disc.get();
}

}  // namespace platform
