#pragma once
// Draws a DrawList with an SDL_Renderer: a window's, or a software one on a surface (the
// screenshot and test path, which needs no display).
//
// The canvas is letterboxed into the renderer's output: the whole output is cleared to the
// background colour, and drawing is clipped to the game area so nothing spills into the bars.
// Unrotated rectangles go through SDL's rectangle fill (the fast path of every SDL renderer), and
// so do the straight parts of unrotated rounded rectangles; with a target surface of our own
// (SetBlendTarget) those and the clear are written into it directly instead. Everything else is
// triangles, with an optional half-pixel feather at the edges for light anti-aliasing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Damage.h"
#include "platform/render/DrawList.h"
#include "platform/render/Occlusion.h"
#include "platform/render/Viewport.h"
#include "platform/sdl/DiscCache.h"
#include "platform/sdl/PixelArtCache.h"
#include "platform/sdl/SdlHandles.h"
#include "platform/sdl/TextBlocks.h"
#include "platform/sdl/TextCache.h"

namespace platform {

class SdlRenderer {
public:
    // `renderer` must outlive this. Throws std::runtime_error if the font cannot be loaded.
    SdlRenderer(SDL_Renderer* renderer, const std::string& fontFile);
    // With a font made already (perhaps on another thread).
    SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontFace> font);

    // Draws one frame into the whole output; the caller presents (or reads back).
    void Draw(const DrawList& list, const Viewport& viewport);
    // Whether `list` differs from `shown`, the list drawn last at the same size, in a few small
    // commands only (Damage.h: the death screen's border changing colour under its dim). If so,
    // DrawChanges(list, viewport) over the picture of `shown` (the target still holding it)
    // draws `list` again inside their footprints only, with the pixels of Draw.
    bool FindChanges(const DrawList& list, const DrawList& shown, const Viewport& viewport);
    void DrawChanges(const DrawList& list, const Viewport& viewport);

    void SetAntiAlias(bool on) { antiAlias_ = on; }
    // The surface a software renderer draws into (the offscreen one, or the window's own with
    // no GPU): the clear and unrotated rectangles are then written into it directly, much
    // faster than SDL's fill, with the same pixels. Only a 32-bit (A)RGB surface is taken.
    void SetBlendTarget(SDL_Surface* target);
    // What the engine drew into the target itself, as the SDL call it stands for: a blended
    // SDL_RenderFillRect, an opaque one, or SDL_RenderClear (the whole target, `rect` too).
    enum class Direct { Blend, Fill, Clear };
    // Called for each such drawing, with what SDL would have been given (a recording of the
    // frame's calls writes it down as that call).
    void OnDirect(std::function<void(Direct, const SDL_Rect&, SDL_Color)> f) {
        onDirect_ = std::move(f);
    }
    bool antiAlias() const { return antiAlias_; }
    // Whether rectangles leave out what a later opaque rectangle hides (on by default; off to
    // compare, in tests and benchmarks: the picture is the same).
    void SetCullHidden(bool on) { cullHidden_ = on; }
    // Textures of pixel art unused for this many frames are freed.
    void SetMaxIdleFrames(int frames);

    TextCache& textCache() { return text_; }
    PixelArtCache& pixelArt() { return pixels_; }
    SDL_Renderer* native() const { return renderer_; }

private:
    struct Mapping {
        Viewport viewport;
        WorldCamera camera;
        Vec2 Point(const DrawCommand& c, Vec2 p) const;
        float Scale(const DrawCommand& c) const;  // output pixels per unit of c's space
    };

    static SDL_Rect GameArea(const Viewport& viewport);
    void Begin(const DrawList& list, const Viewport& viewport);
    void FindBounds(const DrawList& list, const Viewport& viewport);  // into bounds_
    void EndFrame();
    void DrawOne(const DrawCommand& c, std::uint32_t index);
    void DrawRect(const DrawCommand& c);
    void DrawRoundRect(const DrawCommand& c);
    void DrawEllipse(const DrawCommand& c);
    void DrawTriangle(const DrawCommand& c);
    void DrawOutline(const DrawCommand& c);
    void DrawPixels(const DrawCommand& c);
    void DrawText(const DrawCommand& c);
    void LayOutText(const TextBlocks::Key& key, std::string_view text);

    // Fills the convex polygon in polygon_ (output pixels), feathered if anti-aliasing is on.
    void FillPolygon(Color color, bool feather);
    // Fills the band between two polygons with the same number of points.
    void FillBand(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, Color color);
    void FillAxisRect(float left, float top, float right, float bottom, Color color);
    void FillRect(const SDL_Rect& r, Color color);  // output pixels
    SDL_Rect AxisRectPixels(const DrawCommand& c) const;
    void FindOcclusion(const DrawList& list);
    void FillUnhidden(const SDL_Rect& r, Color color);  // what no later occluder hides
    bool Hidden(const SDL_Rect& r) const;               // all of it, by an occluder drawn later
    void FillAxisRoundRect(Vec2 centre, Vec2 size, float radius, Color color);
    // Part `from` of the disc of `radius` (2 * radius square), tinted, into `to`.
    void CopyDisc(int radius, SDL_Rect from, SDL_Rect to, Color color);
    // SDL_RenderCopy of `src` (the whole texture when null) into `dst`, cut to the clip.
    void CopyClipped(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst);
    // Cuts a copy from `from` to `to` to the clip; false when none of it shows.
    bool ClipCopy(SDL_Rect& from, SDL_Rect& to) const;
    void SetDrawBlend(Color color);
    bool TakeDirect(Direct what, const SDL_Rect& rect, SDL_Color k, SDL_Rect& r);
    bool BlendDirect(const SDL_Rect& rect, SDL_Color color);
    bool FillDirect(const SDL_Rect& rect, SDL_Color color);
    void Clear(SDL_Color color);
    void ClearUncovered(SDL_Color color);                   // what occlusion_ leaves
    void ClearPart(const ScreenBox& all, SDL_Color color);  // of it, inside `all`
    void FillRows(const SDL_Rect& r, std::uint32_t pixel);  // into blendTarget_, r inside it
    void SubmitGeometry();
    void WarmQueue();

    SDL_Renderer* renderer_;
    TextCache text_;
    PixelArtCache pixels_;
    DiscCache discs_;
    bool antiAlias_ = true;
    bool cullHidden_ = true;
    int maxIdleFrames_ = 120;
    int framesDrawn_ = 0;
    static constexpr int kDiscsAfterFrames = 2;
    Mapping map_;
    SDL_Rect clip_{0, 0, 0, 0};      // the game area being drawn
    SDL_Rect drawClip_{0, 0, 0, 0};  // what of it this drawing may write (DrawChanges: a box)
    SDL_Surface* blendTarget_ = nullptr;
    std::function<void(Direct, const SDL_Rect&, SDL_Color)> onDirect_;
    // What the clear and the rectangles need not write (Occlusion.h), and the place in the draw
    // order of the command being drawn.
    Occlusion occlusion_;
    Damage damage_;
    std::vector<ScreenBox> boxes_;  // where DrawChanges draws: damage_'s, grown (FindChanges)
    std::size_t drawing_ = 0;
    // Reused frame to frame so a steady scene allocates nothing.
    std::vector<std::uint32_t> order_;
    // Each unrotated rectangle's output pixels, by its index in the list: worked out once a
    // frame for the occlusion and the fill both.
    std::vector<SDL_Rect> rectPixels_;
    // Each command's output pixels (Damage::Bounds), by its index in the list, for a frame
    // drawn in part: worked out once for all its boxes.
    std::vector<ScreenBox> bounds_;
    std::vector<Vec2> polygon_, inner_, offsets_, points_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<std::string_view> paragraph_, lines_;
    std::vector<Vec2> corners_;
    std::vector<float> widths_;
    std::vector<TextCache::Placed> glyphs_;
    std::vector<std::size_t> lineEnds_;
    std::vector<TextBlocks::Copy> copies_;
    TextBlocks blocks_;
};

}  // namespace platform
