#pragma once
// Text drawn from glyphs rasterised once: FreeType renders each glyph of a pixel size the
// first time a line needs it, into one atlas texture, and a line is the atlas's pieces copied
// side by side. A label whose words change (a clock's new second, a score) draws from glyphs
// already there, so it costs no rasterisation, no new texture and no heap memory; FreeType
// itself works in memory it keeps (FontMemory, in FontFace).
//
// How colour is applied depends on the renderer. A GPU tints for free, so there glyphs are
// white and tinted when drawn. SDL's software renderer (offscreen, screenshots, machines
// without a GPU) has no fast path for tinted or faded copies, so there a glyph is rasterised
// in each colour and alpha it is drawn in, and copied as it is; translucent text (a fade, a
// hint) has an atlas of its own, so a fade filling it up leaves the rest alone.
//
// The atlas holds every size and colour together. When it is full, it is emptied and filled
// again with what is drawn from then on; so are glyph metrics past a few thousand. FreeType's
// size objects are a fixed few, each set to a new pixel size when the one drawn longest ago is
// needed for another (a banner popping in, a window being resized).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/FontFace.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextSpans.h"

namespace platform {

class TextCache {
public:
    struct Stats {
        std::size_t glyphsRasterised = 0;  // into the atlas (each size and colour once)
        std::size_t atlasResets = 0;       // times an atlas filled up and was emptied
        std::size_t sizesOpened = 0;
    };
    // One glyph of a laid-out line: the atlas piece `src`, to be copied to (x, y) from the
    // line's top-left corner at its own size.
    struct Placed {
        SDL_Texture* texture;
        SDL_Rect src;
        int x, y;
    };
    // A laid-out line; its glyphs are valid until the next Layout, Measure, EndFrame or Clear.
    struct Line {
        int width = 0, height = 0;
        const Placed* glyphs = nullptr;
        std::size_t count = 0;
    };

    // Throws std::runtime_error when the font file cannot be read or is not a font. Colours
    // are baked when `renderer` is SDL's software renderer.
    TextCache(SDL_Renderer* renderer, const std::string& fontFile);
    // With a font made already (perhaps on another thread).
    TextCache(SDL_Renderer* renderer, std::unique_ptr<FontFace> font);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // One line of UTF-8 text at a pixel size, its glyphs in an atlas. `color` matters only
    // when colours are baked.
    Line Layout(std::string_view text, int pixelSize, SDL_Color color = {255, 255, 255, 255});
    // Width in pixels, as Layout would give it, without rasterising into the atlas.
    float Measure(std::string_view text, int pixelSize);
    // Distance between successive lines, and the height of one line's glyphs.
    int LineAdvance(int pixelSize);
    int LineHeight(int pixelSize);

    // The colour and alpha modulation to give a line's atlas before copying a line drawn in
    // `color`.
    SDL_Color Modulation(SDL_Color color) const;

    // Ends a frame.
    void EndFrame();
    // Makes the atlas's first texture for the output as it is now, which the first text drawn
    // would otherwise do: a window does it while its game loads. Should the output have
    // another size by the first text (or by Prepare), the atlas is made again for that.
    void Warm();
    // Makes every atlas texture not made yet, so that text drawn later in play, however much,
    // makes none. Costs about as much as clearing their memory: a game calls it once its
    // first frame is up, not before.
    void Prepare();
    void SetBakeColors(bool bake);
    bool bakeColors() const { return bake_; }
    // Empties the atlas and forgets every size.
    void Clear();

    const Stats& stats() const { return stats_; }
    // Moves on whenever pieces of the atlas handed out before stop being valid (an atlas
    // emptied, colouring switched, Clear): what keeps them must let them go.
    std::uint64_t generation() const { return generation_; }

    // Sizes below this are not drawn; above the maximum they are clamped (a huge font would
    // need glyphs bigger than any output).
    static constexpr int kMinPixelSize = 2;
    static constexpr int kMaxPixelSize = 1024;

private:
    struct Size {
        int px = 0;
        FT_Size size = nullptr;
        std::uint64_t lastUsed = 0;
        int ascent = 0, height = 0, lineSkip = 0;
    };
    // A glyph's shape at one size: its index in the font, where its bitmap sits from the pen
    // on the baseline, and the pen's advance (1/64 pixel).
    struct Metrics {
        std::uint64_t key = 0;  // 0: empty
        unsigned index = 0;
        int left = 0, top = 0, width = 0, rows = 0;
        long advance = 0;
    };
    // Where a glyph of one size and colour sits in the atlas.
    struct Slot {
        std::uint64_t key = 0;  // 0: empty
        SDL_Rect rect{0, 0, 0, 0};
        SDL_Texture* texture = nullptr;
    };
    struct Shelf {
        int y, height, x;
    };
    // One texture of an atlas and its shelves.
    struct Strip {
        SdlPtr<SDL_Texture> texture;
        std::vector<Shelf> shelves;
        int bottom = 0;
    };
    // An atlas: strips of one size, made as they are needed (or all at once by Prepare), and
    // the glyphs placed in them.
    struct Page {
        std::vector<Strip> strips;
        int width = 0, height = 0;
        std::size_t maxStrips = 0;
        std::vector<Slot> slots;  // open addressing, a power of two long
        std::size_t used = 0;
    };

    FT_Face Face();
    Size* SizeFor(int pixelSize);  // the size, made current; null when FreeType fails
    const Metrics* MetricsOf(Size& size, char32_t c);
    const Slot* SlotOf(Size& size, const Metrics& m, char32_t c, std::uint32_t rgb, int page);
    bool Rasterise(Size& size, const Metrics& m, std::uint32_t rgb, SDL_Texture* texture,
                   const SDL_Rect& at);
    // A place for a glyph of w x h pixels: its strip's texture, or null when the page is full.
    SDL_Texture* Place(Page& page, int w, int h, SDL_Rect& at);
    static bool PlaceIn(Strip& strip, int width, int height, int w, int h, SDL_Rect& at);
    bool AddStrip(Page& page);
    bool MakeAtlas();
    // The atlas's first texture is there (made ahead by Warm: for the output's size now).
    bool AtlasReady() const;
    // The atlas drawn from: made if it is not ready, then kept as it is (false: none could be
    // made).
    bool UseAtlas();
    int AtlasSide() const;  // for the output's size now
    static void ResetPage(Page& page);
    // Pen positions of `text`: fills placed_ (atlas pieces of `page` when `draw`, page >= 0),
    // returns the width.
    int LayOut(Size& size, std::string_view text, std::uint32_t rgb, int page);
    static int Clamp(int pixelSize);

    SDL_Renderer* renderer_;
    std::unique_ptr<FontFace> font_;
    std::uint64_t glyphLoaded_ = 0;  // the metrics key of the glyph the face's slot holds
    std::vector<Size> sizes_;
    std::vector<Metrics> metrics_;  // open addressing, a power of two long
    std::size_t metricsUsed_ = 0;
    int atlasSide_ = 0;                  // of the atlas made last
    bool warmOnly_ = false;              // made by Warm and not drawn from yet
    Page pages_[2];                      // opaque lines, translucent ones (software renderer only)
    std::vector<std::uint32_t> pixels_;  // one glyph on its way to the atlas
    std::vector<Placed> placed_;
    // Lines laid out in the frames before, with their widths, so that a label drawn again costs
    // one lookup, not one per glyph; emptied when full or when an atlas is (their pieces would
    // be stale).
    TextSpans<Placed, int> lines_;
    // Atlas pieces handed out are about to stop being valid: the kept lines go, and the
    // generation moves on for whatever else keeps them.
    void DropHandedOut();
    std::uint64_t frame_ = 0;
    std::uint64_t generation_ = 0;
    bool software_ = false;
    bool bake_ = false;
    Stats stats_;
};

}  // namespace platform
