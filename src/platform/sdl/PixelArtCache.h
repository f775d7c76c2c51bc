#pragma once
// One texture per pixel-art grid (and one more for its flat silhouette, when asked for), made
// on first draw and kept while the grid is alive and still being drawn.
#include <map>
#include <memory>

#include "platform/render/DrawList.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

class PixelArtCache {
public:
    explicit PixelArtCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Null for an invalid grid. The texture scales with nearest sampling: cells stay square.
    SDL_Texture* Get(const std::shared_ptr<const PixelGrid>& grid, bool flat);
    // Ends a frame: drops textures of grids freed or left undrawn for maxIdleFrames.
    void EndFrame(int maxIdleFrames);
    std::size_t size() const { return entries_.size(); }

private:
    struct Key {
        const PixelGrid* grid;
        bool flat;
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
    std::map<Key, Entry> entries_;
    std::uint64_t frame_ = 0;
};

}  // namespace platform
