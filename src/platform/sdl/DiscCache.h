#pragma once
// Anti-aliased white discs kept as textures, a few sizes, for drawing round things by texture
// copy: the corners of rounded panels, circles and unrotated ellipses (particles). A copy tinted
// by colour and alpha modulation is a plain blit on every SDL renderer; the same shape as
// translucent triangles makes SDL's software renderer build and blend a temporary surface for
// every triangle, which is slow and reaches the heap a few times per triangle.
#include <array>

#include "platform/sdl/SdlHandles.h"

namespace platform {

class DiscCache {
public:
    explicit DiscCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    struct Disc {
        SDL_Texture* texture = nullptr;  // null if it could not be made
        int radius = 0;                  // texture is 2 * radius square
    };
    // The smallest disc at least `radius` pixels across its half (the largest one for bigger
    // radii), made on first use; the caller sets its colour and alpha modulation. Translucent
    // draws get textures of their own: on SDL's software renderer, switching a texture's alpha
    // modulation between opaque and translucent rebuilds its blitter, which allocates.
    Disc Get(float radius, bool translucent);

    static constexpr int kSmallest = 4;
    static constexpr int kSizes = 7;  // radii 4, 8, ... 256

private:
    SDL_Renderer* renderer_;
    std::array<SdlPtr<SDL_Texture>, 2 * kSizes> discs_;
};

}  // namespace platform
