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
    explicit DiscCache(SDL_Renderer* renderer)
        : renderer_(renderer), software_(IsSoftwareRenderer(renderer)) {}

    // The radius of the smallest disc at least `radius` pixels across its half (the largest
    // one for bigger radii); its texture is twice that square.
    static int RadiusFor(float radius);
    // That disc for copies modulated by `mod`, made on first use, or null; the caller sets its
    // colour and alpha modulation to `mod`. On SDL's software renderer, switching a texture's
    // colour modulation between white and a tint, its alpha modulation between opaque and
    // translucent, or its copies between stretched and not, rebuilds its blitter, which
    // allocates: each kind of use gets a texture of its own.
    SDL_Texture* Texture(int radius, SDL_Color mod, bool stretched);
    // Makes every small size not made yet (a millisecond or so), so that a particle growing
    // in the middle of play finds its disc there; a size is made in every kind at once. Sizes
    // past kEagerRadius (large circles) are made as first drawn.
    void MakeAll();

    static constexpr int kSmallest = 4;
    static constexpr int kSizes = 7;  // radii 4, 8, ... 256
    static constexpr int kEagerRadius = 64;

private:
    // A kind of use is a combination of these.
    static constexpr int kTinted = 4, kTranslucent = 2, kStretched = 1;
    static constexpr int kKinds = 8;
    // The smallest size that covers `radius` (the largest past them all).
    static int SizeIndex(float radius);
    static std::size_t Index(int size, int kind) { return std::size_t(kind * kSizes + size); }
    void Make(int size);

    SDL_Renderer* renderer_;
    bool software_;
    std::array<SdlPtr<SDL_Texture>, kKinds * kSizes> discs_;
};

}  // namespace platform
