#pragma once
// One texture per pixel-art grid (and one more for its flat silhouette, when asked for), made
// on first draw and kept while the grid is alive and still being drawn. On SDL's software
// renderer also one for each way the art is drawn (tinted or not, faded or not): SDL ties a
// texture to the surface it draws into for one way of drawing, and ties it anew, taking memory
// from the heap, each time the way changes (a sprite flashing a colour, fading in and out).
#include <map>
#include <memory>

#include "platform/render/DrawList.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

class PixelArtCache {
public:
    explicit PixelArtCache(SDL_Renderer* renderer)
        : renderer_(renderer), software_(IsSoftwareRenderer(renderer)) {}

    // Null for an invalid grid. The texture scales with nearest sampling: cells stay square.
    // `tint` is the colour and alpha modulation it is about to be drawn with.
    SDL_Texture* Get(const std::shared_ptr<const PixelGrid>& grid, bool flat,
                     SDL_Color tint = {255, 255, 255, 255});
    // Ends a frame: drops textures of grids freed or left undrawn for maxIdleFrames.
    void EndFrame(int maxIdleFrames);
    std::size_t size() const { return entries_.size(); }

private:
    struct Key {
        const PixelGrid* grid;
        bool flat;
        int way;  // software renderer: tinted 1, faded 2; else 0
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        // A grid freed and another allocated at the same address must not reuse the texture:
        // the weak reference tells them apart.
        std::weak_ptr<const PixelGrid> owner;
        SdlPtr<SDL_Texture> texture;
        std::uint64_t lastUsed = 0;
    };

    SdlPtr<SDL_Texture> Make(const PixelGrid& grid, bool flat) const;

    SDL_Renderer* renderer_;
    bool software_;
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
