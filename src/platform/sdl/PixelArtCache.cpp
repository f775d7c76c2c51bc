#include "platform/sdl/PixelArtCache.h"

#include <algorithm>

namespace platform {

SdlPtr<SDL_Texture> PixelArtCache::Make(const PixelGrid& grid, bool flat) const {
    // In the layout of the surfaces drawn into: SDL's software renderer then copies the art
    // with its plain blitter, not the one that reorders every pixel's bytes on the way.
    SdlPtr<SDL_Surface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, grid.width, grid.height, 32, SDL_PIXELFORMAT_ARGB8888)};
    if (!surface) return nullptr;
    for (int y = 0; y < grid.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              std::ptrdiff_t(y) * surface->pitch);
        for (int x = 0; x < grid.width; ++x) {
            const std::size_t index = grid.cells[std::size_t(y) * grid.width + x];
            const Color c = index < grid.palette.size() ? grid.palette[index] : Color::Clear();
            // A silhouette keeps each cell's coverage and takes its colour from the tint.
            const Color out = flat ? Color{1, 1, 1, c.a} : c;
            row[x] = Uint32(ColorByte(out.a)) << 24 | Uint32(ColorByte(out.r)) << 16 |
                     Uint32(ColorByte(out.g)) << 8 | Uint32(ColorByte(out.b));
        }
    }
    SdlPtr<SDL_Texture> texture{SDL_CreateTextureFromSurface(renderer_, surface.get())};
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    return texture;
}

SDL_Texture* PixelArtCache::Get(const std::shared_ptr<const PixelGrid>& grid, bool flat,
                                SDL_Color tint) {
    if (!grid || !grid->valid()) return nullptr;
    const bool tinted = (tint.r & tint.g & tint.b) != 0xFF, faded = tint.a != 0xFF;
    const Key key{grid.get(), flat, software_ ? int(tinted) | int(faded) << 1 : 0};
    auto it = entries_.find(key);
    if (it != entries_.end() && it->second.owner.expired()) {
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) it = entries_.emplace(key, Entry{grid, Make(*grid, flat), 0}).first;
    it->second.lastUsed = frame_;
    return it->second.texture.get();
}

void PixelArtCache::EndFrame(int maxIdleFrames) {
    std::erase_if(entries_, [&](const auto& kv) {
        return kv.second.owner.expired() ||
               frame_ - kv.second.lastUsed > std::uint64_t(std::max(maxIdleFrames, 0));
    });
    ++frame_;
}

}  // namespace platform
