#include "platform/sdl/DiscCache.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

SdlPtr<SDL_Surface> DrawDisc(int radius) {
    const int size = 2 * radius;
    SdlPtr<SDL_Surface> s{
        SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!s) return nullptr;
    // Each pixel's coverage from its centre's distance to the edge: full inside, none outside,
    // graded over one pixel across the edge. One quarter is worked out, the others mirror it.
    auto at = [&](int x, int y) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    for (int y = 0; y < radius; ++y) {
        for (int x = 0; x < radius; ++x) {
            const float dx = float(x) + 0.5f - float(radius), dy = float(y) + 0.5f - float(radius);
            const float cover = std::clamp(float(radius) - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            const Uint32 p = Uint32(std::lround(cover * 255.0f)) << 24 | 0x00ffffffu;
            at(x, y) = at(size - 1 - x, y) = at(x, size - 1 - y) = at(size - 1 - x, size - 1 - y) =
                p;
        }
    }
    return s;
}

}  // namespace

int DiscCache::SizeIndex(float radius) {
    int i = 0;
    while (i + 1 < kSizes && float(kSmallest << i) < radius) ++i;
    return i;
}

int DiscCache::RadiusFor(float radius) {
    return kSmallest << SizeIndex(radius);
}

SDL_Texture* DiscCache::Texture(int radius, SDL_Color mod, bool stretched) {
    const int i = SizeIndex(float(radius));
    const bool tinted = (mod.r & mod.g & mod.b) != 0xFF;
    const int kind =
        (tinted ? kTinted : 0) | (mod.a != 0xFF ? kTranslucent : 0) | (stretched ? kStretched : 0);
    auto& disc = discs_[Index(i, kind)];
    if (!disc) Make(i);
    return disc.get();
}

// Every kind of a size at once: the pixels are the same.
void DiscCache::Make(int size) {
    const SdlPtr<SDL_Surface> s = DrawDisc(kSmallest << size);
    if (!s) return;
    for (int k = 0; k < kKinds; ++k) {
        auto& disc = discs_[Index(size, k)];
        if (disc) continue;
        disc.reset(SDL_CreateTextureFromSurface(renderer_, s.get()));
        if (!disc) continue;
        SDL_SetTextureBlendMode(disc.get(), SDL_BLENDMODE_BLEND);
        // A disc's corner pixel lies outside it, clear.
        if (software_)
            TieToTarget(renderer_, disc.get(), k & kTinted, k & kTranslucent, k & kStretched);
    }
}

void DiscCache::MakeAll() {
    for (int size = 0; size < kSizes && (kSmallest << size) <= kEagerRadius; ++size) {
        if (!discs_[Index(size, 0)]) Make(size);
    }
}

}  // namespace platform
