#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/render/PixelRound.h"
#include "platform/render/ShapeGeometry.h"
#include "platform/render/TextLayout.h"
#include "platform/sdl/SurfaceFill.h"

namespace platform {
namespace {

SDL_Color ToSdl(Color c, float alphaScale = 1.0f) {
    return {ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), ColorByte(c.a * alphaScale)};
}

int Px(float v) {
    return RoundToPixel(v);
}

// Whole output pixels from edges; empty (w or h <= 0) when they round together.
SDL_Rect PixelRect(float left, float top, float right, float bottom) {
    const int x0 = Px(left), y0 = Px(top);
    return {x0, y0, Px(right) - x0, Px(bottom) - y0};
}

ScreenBox Box(const SDL_Rect& r) {
    return {float(r.x), float(r.y), float(r.w), float(r.h)};
}
SDL_Rect Rect(const ScreenBox& b) {
    return {int(b.x), int(b.y), int(b.w), int(b.h)};
}

Vec2 Add(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
Vec2 Sub(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
Vec2 Mul(Vec2 a, float s) {
    return {a.x * s, a.y * s};
}

Vec2 Normalised(Vec2 v) {
    const float len = std::hypot(v.x, v.y);
    return len > 0 ? Vec2{v.x / len, v.y / len} : Vec2{0, 0};
}

// Twice the signed area; positive when the points run clockwise on a y-down screen.
float SignedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a;
}

// How far to move each corner outward so that every edge moves half a pixel: along the corner's
// bisector, longer at sharp corners (capped, so a needle-thin triangle does not grow spikes).
void HalfPixelOffsets(const std::vector<Vec2>& p, std::vector<Vec2>& out) {
    const float side = SignedArea2(p) >= 0 ? 1.0f : -1.0f;
    const std::size_t n = p.size();
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 prev = p[(i + n - 1) % n], here = p[i], next = p[(i + 1) % n];
        const Vec2 e0 = Normalised(Sub(here, prev)), e1 = Normalised(Sub(next, here));
        const Vec2 n0{e0.y * side, -e0.x * side}, n1{e1.y * side, -e1.x * side};
        const Vec2 bisector = Normalised(Add(n0, n1));
        const float cosHalf = bisector.x * n0.x + bisector.y * n0.y;
        const float miter = cosHalf > 0.25f ? 1.0f / cosHalf : 4.0f;
        out[i] = Mul(bisector, 0.5f * miter);
    }
}

}  // namespace

Vec2 SdlRenderer::Mapping::Point(const DrawCommand& c, Vec2 p) const {
    return OutputPoint(c, p, viewport, camera);
}

float SdlRenderer::Mapping::Scale(const DrawCommand& c) const {
    return OutputScale(c, viewport, camera);
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const std::string& fontFile)
    : SdlRenderer(renderer, std::make_unique<FontFace>(fontFile)) {}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontFace> font)
    : renderer_(renderer), text_(renderer, std::move(font)), pixels_(renderer), discs_(renderer) {
    // Room for a long paragraph from the start, so a banner with more glyphs than any text
    // before it, popping in mid-level, finds it there.
    for (auto* v : {&paragraph_, &lines_}) v->reserve(64);
    widths_.reserve(64);
    corners_.reserve(64);
    lineEnds_.reserve(64);
    glyphs_.reserve(1024);
    copies_.reserve(1024);
    points_.reserve(256);
    boxes_.reserve(2 * Damage::kMaxBoxes);
    order_.reserve(256);  // a screen's worth of commands, as the draw list's own sort keeps
    rectPixels_.reserve(256);
    bounds_.reserve(256);
}

void SdlRenderer::SetMaxIdleFrames(int frames) {
    maxIdleFrames_ = frames;
}

SDL_Rect SdlRenderer::GameArea(const Viewport& viewport) {
    const ScreenBox area = viewport.gameArea();
    return {Px(area.x), Px(area.y), Px(area.w), Px(area.h)};
}

void SdlRenderer::Begin(const DrawList& list, const Viewport& viewport) {
    map_ = {viewport, list.camera()};
    occlusion_ = {};
    if (viewport.empty()) return;
    clip_ = drawClip_ = GameArea(viewport);
    list.DrawOrder(order_);
    rectPixels_.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawCommand& c = list.commands()[i];
        if (c.shape == DrawShape::Rect && Unrotated(c.rotation)) rectPixels_[i] = AxisRectPixels(c);
    }
    FindOcclusion(list);
}

void SdlRenderer::Draw(const DrawList& list, const Viewport& viewport) {
    Begin(list, viewport);
    Clear(ToSdl(list.background()));  // the bars, and the game area's background
    if (!viewport.empty()) {
        SDL_RenderSetClipRect(renderer_, &clip_);
        for (drawing_ = 0; drawing_ < order_.size(); ++drawing_)
            DrawOne(list.commands()[order_[drawing_]], order_[drawing_]);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    EndFrame();
}

// Rectangle fills and glyphs copied 1:1 are cut by SDL's clip to the very pixels they have in
// a whole frame; a stretched or turned copy is not (SDL scales the part it keeps afresh), nor
// perhaps a polygon. Each box is drawn after those before it and writes every pixel inside it
// anew: such a command that a box cuts is drawn whole again in a box of its own after the
// changes' boxes, grown to take in whole every such command that reaches into it.
bool SdlRenderer::FindChanges(const DrawList& list, const DrawList& shown,
                              const Viewport& viewport) {
    const ScreenBox area = Box(GameArea(viewport));
    if (!damage_.Find(list, shown, viewport, area)) return false;
    boxes_.assign(damage_.boxes().begin(), damage_.boxes().end());
    const std::size_t changed = boxes_.size();
    FindBounds(list, viewport);
    // Where a command SDL would not cut exactly reaches, inside the game area.
    const auto reach = [&](std::size_t k, ScreenBox& out) {
        const DrawCommand& c = list.commands()[k];
        const bool exact = c.shape == DrawShape::Text ||
                           ((c.shape == DrawShape::Rect || c.shape == DrawShape::Outline) &&
                            Unrotated(c.rotation));
        return !exact && ColorByte(c.color.a) > 0 && Overlap(bounds_[k], area, out);
    };
    for (int pass = 0;; ++pass) {
        bool added = false;
        for (std::size_t i = 0; i < boxes_.size(); ++i)
            for (std::size_t k = 0; k < list.size(); ++k) {
                ScreenBox whole, in;
                if (!reach(k, whole) || !Overlap(whole, boxes_[i], in) || in == whole) continue;
                if (i >= changed) {  // a box of its own: it takes this one in as well
                    boxes_[i] = Enclosing(boxes_[i], whole);
                    added = true;
                    continue;
                }
                std::size_t j = changed;
                while (j < boxes_.size() && !Overlap(boxes_[j], whole, in)) ++j;
                if (j < boxes_.size() && in == whole) continue;  // it has one already
                if (j == boxes_.size()) {
                    if (boxes_.size() == boxes_.capacity()) return false;
                    boxes_.push_back(whole);
                } else {
                    boxes_[j] = Enclosing(boxes_[j], whole);
                }
                added = true;
            }
        if (!added) break;
        if (pass == 4) return false;  // a chain of them: not a few small changes
    }
    float damaged = 0;
    for (const ScreenBox& b : boxes_) damaged += b.w * b.h;
    return damaged <= area.w * area.h / 4;
}

// Each box as a whole frame would draw it: the clear's part there, then every command that may
// reach into it, confined to it. Fills and the clip are the box's; a copy is cut to the game
// area as in a whole frame (so a stretched one samples the same texels) and SDL's clip does the
// rest.
void SdlRenderer::DrawChanges(const DrawList& list, const Viewport& viewport) {
    Begin(list, viewport);
    FindBounds(list, viewport);
    const SDL_Color background = ToSdl(list.background());
    for (const ScreenBox& box : boxes_) {
        drawClip_ = Rect(box);
        SDL_RenderSetClipRect(renderer_, &drawClip_);
        ClearPart(box, background);
        for (drawing_ = 0; drawing_ < order_.size(); ++drawing_) {
            const std::uint32_t k = order_[drawing_];
            const DrawCommand& c = list.commands()[k];
            ScreenBox seen;
            if (c.shape == DrawShape::Text || Overlap(bounds_[k], box, seen)) DrawOne(c, k);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawClip_ = clip_;
    // Not a frame for the caches: the pixel art and glyphs it left out are still on screen, and
    // must not go idle.
}

// Each command's Damage::Bounds by its index in the list (none for text): once for all the
// boxes and passes over them, which ask for them box after box.
void SdlRenderer::FindBounds(const DrawList& list, const Viewport& viewport) {
    bounds_.resize(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const DrawCommand& c = list.commands()[i];
        bounds_[i] = c.shape == DrawShape::Text
                         ? ScreenBox{}
                         : Damage::Bounds(c, viewport, list.camera(), points_);
    }
}

void SdlRenderer::EndFrame() {
    text_.EndFrame();
    pixels_.EndFrame(maxIdleFrames_);
    // The discs and text atlas a scene has not drawn yet are made once its first frames are
    // up, rather than when a circle first reaches their size or a banner first shows in the
    // middle of play.
    if (++framesDrawn_ == kDiscsAfterFrames) {
        discs_.MakeAll();
        text_.Prepare();
        WarmQueue();
    }
}

// A window's renderer queues its drawing until something needs it (SDL's batching), and grows
// its queue from the heap whenever a frame queues more than any before: a busier moment of
// play, a longer text. The queue is grown once here to more than a frame of the game queues,
// with drawing that shows nothing (rectangles of no size, fully transparent), then run.
void SdlRenderer::WarmQueue() {
    constexpr int kCommands = 2048, kRects = 8192;
    static const std::array<SDL_Rect, kRects> none{};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // One command of many rectangles grows the queue's vertex memory...
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRects(renderer_, none.data(), kRects);
    // ...and commands of another colour each (SDL merges alike ones) its list of commands.
    for (int i = 0; i < kCommands; ++i) {
        SDL_SetRenderDrawColor(renderer_, Uint8(i & 1), 0, 0, 0);
        SDL_RenderFillRect(renderer_, &none[0]);
    }
    SDL_RenderFlush(renderer_);
}

void SdlRenderer::DrawOne(const DrawCommand& c, std::uint32_t index) {
    // A colour whose alpha is 0 as a byte leaves every pixel as it was (the screen transition's
    // fade at its last steps).
    if (ColorByte(c.color.a) == 0) return;

    switch (c.shape) {
        case DrawShape::Rect:
            if (Unrotated(c.rotation)) return FillUnhidden(rectPixels_[index], c.color);
            return DrawRect(c);
        case DrawShape::RoundRect:
            return DrawRoundRect(c);
        case DrawShape::Ellipse:
            return DrawEllipse(c);
        case DrawShape::Triangle:
            return DrawTriangle(c);
        case DrawShape::Outline:
            return DrawOutline(c);
        case DrawShape::Pixels:
            return DrawPixels(c);
        case DrawShape::Text:
            return DrawText(c);
    }
}

void SdlRenderer::DrawRect(const DrawCommand& c) {
    if (Unrotated(c.rotation)) return FillUnhidden(AxisRectPixels(c), c.color);
    RectPolygon(map_.Point(c, c.centre), Mul(c.size, map_.Scale(c)), c.rotation, polygon_);
    FillPolygon(c.color, antiAlias_);
}

// The output pixels an unrotated rectangle fills.
SDL_Rect SdlRenderer::AxisRectPixels(const DrawCommand& c) const {
    const Vec2 centre = map_.Point(c, c.centre);
    const Vec2 size = Mul(c.size, map_.Scale(c));
    const float hx = std::abs(size.x) * 0.5f, hy = std::abs(size.y) * 0.5f;
    return PixelRect(centre.x - hx, centre.y - hy, centre.x + hx, centre.y + hy);
}

// SDL fills whole pixels: a rectangle writes the ones its edges round to, a rounded one those
// between its corners' rows.
void SdlRenderer::FindOcclusion(const DrawList& list) {
    const DrawCommand* first = list.commands().data();
    occlusion_.Find(list.commands(), order_, Box(clip_), cullHidden_, [&](const DrawCommand& c) {
        if (c.shape == DrawShape::Rect) return Box(rectPixels_[std::size_t(&c - first)]);
        SDL_Rect r = AxisRectPixels(c);
        if (c.shape == DrawShape::RoundRect) {
            const int k = std::min(Px(c.radius * map_.Scale(c)), std::min(r.w, r.h) / 2);
            if (k > 0) r = {r.x, r.y + k, r.w, r.h - 2 * k};
        }
        return Box(r);
    });
}

void SdlRenderer::FillUnhidden(const SDL_Rect& r, Color color) {
    if (!occlusion_.HidesAfter(drawing_)) return FillRect(r, color);
    occlusion_.Unhidden(Box(r), drawing_,
                        [&](const ScreenBox& part) { FillRect(Rect(part), color); });
}

// A copy or a piece of geometry wholly under an opaque rectangle drawn later (a screen under the
// opaque start of its fade) is not drawn: that rectangle writes every pixel of it.
bool SdlRenderer::Hidden(const SDL_Rect& r) const {
    return occlusion_.HidesAfter(drawing_) && occlusion_.Hidden(Box(r), drawing_);
}

void SdlRenderer::DrawRoundRect(const DrawCommand& c) {
    const float scale = map_.Scale(c);
    const Vec2 centre = map_.Point(c, c.centre);
    const Vec2 size = Mul(c.size, scale);
    if (Unrotated(c.rotation)) return FillAxisRoundRect(centre, size, c.radius * scale, c.color);
    RoundRectPolygon(centre, size, c.radius * scale, c.rotation, polygon_);
    FillPolygon(c.color, antiAlias_);
}

// Three spans and four corner arcs. SDL fills a rectangle as straight runs of pixels on every
// renderer, where a panel-sized polygon goes through the software renderer's triangle
// rasteriser pixel by pixel (a 940 x 240 panel costs several times more that way); the arcs are
// quarters of a cached disc (DiscCache). The edges lie on whole pixels so the pieces tile the
// shape exactly: a translucent panel is blended once everywhere, with no seams.
void SdlRenderer::FillAxisRoundRect(Vec2 centre, Vec2 size, float radius, Color color) {
    const float hx = std::abs(size.x) * 0.5f, hy = std::abs(size.y) * 0.5f;
    const int l = Px(centre.x - hx), r = Px(centre.x + hx);
    const int t = Px(centre.y - hy), b = Px(centre.y + hy);
    const int k = std::min(Px(radius), std::min(r - l, b - t) / 2);
    const int d = DiscCache::RadiusFor(float(k));
    if (k < 1 || !discs_.Texture(d, ToSdl(color), d != k))
        return FillAxisRect(float(l), float(t), float(r), float(b), color);
    const auto fill = [&](int x0, int y0, int x1, int y1) {
        FillAxisRect(float(x0), float(y0), float(x1), float(y1), color);
    };
    fill(l + k, t, r - k, b);
    fill(l, t + k, l + k, b - k);
    fill(r - k, t + k, r, b - k);
    // The disc's quarters, each into its corner.
    CopyDisc(d, {0, 0, d, d}, {l, t, k, k}, color);
    CopyDisc(d, {d, 0, d, d}, {r - k, t, k, k}, color);
    CopyDisc(d, {0, d, d, d}, {l, b - k, k, k}, color);
    CopyDisc(d, {d, d, d, d}, {r - k, b - k, k, k}, color);
}

void SdlRenderer::CopyDisc(int radius, SDL_Rect from, SDL_Rect to, Color color) {
    const SDL_Color k = ToSdl(color);
    // Nothing to see; and on the software renderer a texture's alpha modulation going to 0 and
    // back rebuilds its blitter.
    if (to.w <= 0 || to.h <= 0 || k.a == 0 || Hidden(to)) return;
    if (!ClipCopy(from, to)) return;
    // Whether the copy stretches is known once it is cut to the clip: a panel sliding in
    // across the edge may be drawn 1:1 where whole it would stretch.
    SDL_Texture* disc = discs_.Texture(radius, k, from.w != to.w || from.h != to.h);
    if (!disc) return;
    SDL_SetTextureColorMod(disc, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(disc, k.a);
    SDL_RenderCopy(renderer_, disc, &from, &to);
}

void SdlRenderer::CopyClipped(SDL_Texture* texture, const SDL_Rect* src, const SDL_Rect& dst) {
    SDL_Rect from{0, 0, 0, 0}, to = dst;
    if (src)
        from = *src;
    else
        SDL_QueryTexture(texture, nullptr, nullptr, &from.w, &from.h);
    if (!Hidden(to) && ClipCopy(from, to)) SDL_RenderCopy(renderer_, texture, &from, &to);
}

// SDL's software renderer stretches a copy that crosses the clip rectangle through a temporary
// surface (slower, and a few heap allocations each time): a stretched copy is cut to the clip
// here first, with the source cut to match.
bool SdlRenderer::ClipCopy(SDL_Rect& from, SDL_Rect& to) const {
    SDL_Rect seen;
    if (!SDL_IntersectRect(&to, &clip_, &seen)) return false;
    if ((from.w == to.w && from.h == to.h) || SDL_RectEquals(&seen, &to)) return true;
    const float sx = float(from.w) / float(to.w), sy = float(from.h) / float(to.h);
    const int x0 = from.x + int(float(seen.x - to.x) * sx);
    const int y0 = from.y + int(float(seen.y - to.y) * sy);
    const int x1 = from.x + int(std::ceil(float(seen.x + seen.w - to.x) * sx));
    const int y1 = from.y + int(std::ceil(float(seen.y + seen.h - to.y) * sy));
    from = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    to = seen;
    return true;
}

void SdlRenderer::DrawEllipse(const DrawCommand& c) {
    const Vec2 centre = map_.Point(c, c.centre);
    const Vec2 size = Mul(c.size, map_.Scale(c));
    const float w = std::abs(size.x), h = std::abs(size.y);
    // A circle looks the same at any turn; an unrotated ellipse is a stretched disc.
    if (Unrotated(c.rotation) || std::abs(w - h) < 0.5f) {
        const int d = DiscCache::RadiusFor(std::max(w, h) * 0.5f);
        const SDL_Rect dst = PixelRect(centre.x - w * 0.5f, centre.y - h * 0.5f,
                                       centre.x + w * 0.5f, centre.y + h * 0.5f);
        const bool stretched = dst.w != 2 * d || dst.h != 2 * d;
        if (discs_.Texture(d, ToSdl(c.color), stretched))
            return CopyDisc(d, {0, 0, 2 * d, 2 * d}, dst, c.color);
    }
    EllipsePolygon(centre, size, c.rotation, polygon_);
    FillPolygon(c.color, antiAlias_);
}

void SdlRenderer::DrawTriangle(const DrawCommand& c) {
    const Vec2 centre = map_.Point(c, c.centre);
    polygon_.clear();
    for (Vec2 p : c.points)
        polygon_.push_back(RotateOnScreen(map_.Point(c, p), centre, c.rotation));
    FillPolygon(c.color, antiAlias_);
}

void SdlRenderer::DrawOutline(const DrawCommand& c) {
    const float scale = map_.Scale(c);
    const Vec2 centre = map_.Point(c, c.centre);
    const Vec2 size{std::abs(c.size.x) * scale, std::abs(c.size.y) * scale};
    const float t = c.thickness * scale;
    if (t <= 0.0f) return;
    if (2.0f * t >= std::min(size.x, size.y)) {  // so thick that nothing is left inside
        DrawCommand solid = c;
        solid.shape = DrawShape::Rect;
        return DrawRect(solid);
    }
    if (Unrotated(c.rotation)) {
        // Whole-pixel edges, so the four bands meet without gaps or overlaps.
        const float l = RoundHalfAway(centre.x - size.x * 0.5f),
                    r = RoundHalfAway(centre.x + size.x * 0.5f);
        const float top = RoundHalfAway(centre.y - size.y * 0.5f);
        const float bottom = RoundHalfAway(centre.y + size.y * 0.5f);
        const float ti = std::max(1.0f, RoundHalfAway(t));
        FillAxisRect(l, top, r, top + ti, c.color);
        FillAxisRect(l, bottom - ti, r, bottom, c.color);
        FillAxisRect(l, top + ti, l + ti, bottom - ti, c.color);
        FillAxisRect(r - ti, top + ti, r, bottom - ti, c.color);
        return;
    }
    RectPolygon(centre, size, c.rotation, polygon_);
    RectPolygon(centre, {size.x - 2 * t, size.y - 2 * t}, c.rotation, inner_);
    FillBand(polygon_, inner_, c.color);
}

void SdlRenderer::DrawPixels(const DrawCommand& c) {
    const SDL_Color tint = ToSdl(c.color);
    SDL_Texture* texture = pixels_.Get(c.pixels, c.flat, tint);
    if (!texture) return;
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    const Vec2 centre = map_.Point(c, c.centre);
    const float scale = map_.Scale(c);
    const float w = std::abs(c.size.x) * scale, h = std::abs(c.size.y) * scale;
    // A negative size mirrors the art, as a sprite scaled by -1 does.
    const int flip =
        (c.size.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (c.size.y < 0 ? SDL_FLIP_VERTICAL : 0);
    if (Unrotated(c.rotation) && flip == 0) {
        // Whole-pixel placement keeps every cell the same width.
        const SDL_Rect dst = PixelRect(centre.x - w * 0.5f, centre.y - h * 0.5f,
                                       centre.x + w * 0.5f, centre.y + h * 0.5f);
        return CopyClipped(texture, nullptr, dst);
    }
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    RectPolygon(centre, {w, h}, c.rotation, points_);
    if (Hidden(Rect(Damage::Around(points_)))) return;
    SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -c.rotation, nullptr,
                      SDL_RendererFlip(flip));
}

void SdlRenderer::DrawText(const DrawCommand& c) {
    const float scale = map_.Scale(c);
    const int px = Px(c.style.fontSize * scale);
    if (px < TextCache::kMinPixelSize || c.text.empty()) return;
    const Vec2 centre = map_.Point(c, c.centre);
    const float w = std::abs(c.size.x) * scale, h = std::abs(c.size.y) * scale;
    const TextBlocks::Key key{
        {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h}, px, ToSdl(c.color), c.style};
    // A label drawn as it was in the frame before is found whole, its copies ready.
    if (!blocks_.Find(key, c.text, text_.generation())) LayOutText(key, c.text);
    const std::span<const TextBlocks::Copy> copies = blocks_.copies();
    const SDL_Color mod = text_.Modulation(key.tint);
    const bool turned = !Unrotated(c.rotation);
    SDL_Texture* modulated = nullptr;
    for (const TextBlocks::Copy& g : copies) {
        if (g.texture != modulated) {
            modulated = g.texture;
            SDL_SetTextureColorMod(g.texture, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(g.texture, mod.a);
        }
        if (!turned) {
            if (!Hidden(g.dst)) SDL_RenderCopy(renderer_, g.texture, &g.src, &g.dst);
        } else {
            // Every glyph turns about the box centre, so a rotated paragraph stays together.
            const SDL_Point pivot{Px(centre.x) - g.dst.x, Px(centre.y) - g.dst.y};
            SDL_RenderCopyEx(renderer_, g.texture, &g.src, &g.dst, -c.rotation, &pivot,
                             SDL_FLIP_NONE);
        }
    }
}

// Splits, wraps, lays out and aligns `text` in the key's box, and keeps its glyph copies.
void SdlRenderer::LayOutText(const TextBlocks::Key& key, std::string_view text) {
    const int px = key.pixelSize;
    paragraph_.clear();
    SplitLines(text, paragraph_);
    lines_.clear();
    if (key.style.wrap) {
        auto measure = [&](std::string_view s) { return text_.Measure(s, px); };
        for (std::string_view line : paragraph_) WrapLine(line, key.box.w, measure, lines_);
    } else {
        lines_.swap(paragraph_);
    }
    // Every line is laid out before any is drawn (their widths place them). Should a line's
    // new glyph empty a full atlas, the lines before it lost theirs: all are laid out again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::size_t resets = text_.stats().atlasResets;
        widths_.clear();
        glyphs_.clear();
        lineEnds_.clear();
        for (std::string_view line : lines_) {
            const TextCache::Line laid = text_.Layout(line, px, key.tint);
            widths_.push_back(float(laid.width));
            glyphs_.insert(glyphs_.end(), laid.glyphs, laid.glyphs + laid.count);
            lineEnds_.push_back(glyphs_.size());
        }
        if (text_.stats().atlasResets == resets) break;
    }
    AlignLines(key.box, widths_, float(text_.LineAdvance(px)), float(text_.LineHeight(px)),
               key.style.hAlign, key.style.vAlign, corners_);
    copies_.clear();
    for (std::size_t i = 0, g = 0; i < lines_.size(); ++i) {
        const int x0 = Px(corners_[i].x), y0 = Px(corners_[i].y);
        for (; g < lineEnds_[i]; ++g) {
            const TextCache::Placed& p = glyphs_[g];
            copies_.push_back({p.texture, p.src, {x0 + p.x, y0 + p.y, p.src.w, p.src.h}});
        }
    }
    blocks_.Keep(key, text, text_.generation(), copies_);
}

void SdlRenderer::SetDrawBlend(Color color) {
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a < 1.0f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
}

void SdlRenderer::FillAxisRect(float left, float top, float right, float bottom, Color color) {
    FillUnhidden(PixelRect(left, top, right, bottom), color);
}

void SdlRenderer::FillRect(const SDL_Rect& r, Color color) {
    if (r.w <= 0 || r.h <= 0) return;
    const SDL_Color k = ToSdl(color);
    if (k.a < 255 ? BlendDirect(r, k) : FillDirect(r, k)) return;
    SetDrawBlend(color);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    SDL_RenderFillRect(renderer_, &r);
}

void SdlRenderer::SetBlendTarget(SDL_Surface* target) {
    // A window's surface is often RGB888: the same bytes with the top one unused.
    blendTarget_ = surface_fill::Writable(target) ? target : nullptr;
}

// Whether a rectangle is drawn into the target directly (there is one, and the rectangle shows):
// if so, `r` is its part inside the clip, what SDL has queued is drawn first (it lies below),
// and the SDL call it stands for is told. Small ones too: SDL's fill is no quicker for a
// button-sized box, and streams it out of the cache just the same.
bool SdlRenderer::TakeDirect(Direct what, const SDL_Rect& rect, SDL_Color k, SDL_Rect& r) {
    if (!blendTarget_ || !SDL_IntersectRect(&rect, &drawClip_, &r)) return false;
    if (onDirect_) onDirect_(what, rect, k);
    SDL_RenderFlush(renderer_);
    return true;
}

// SDL's software renderer blends a filled rectangle one pixel at a time through a general
// macro: the full-screen dim of the death screen or the pause menu alone takes about 10 ms at
// 1080 x 1920. Into a surface of our own the same blend runs over the bytes of each row in a
// loop the compiler turns into vector code, with SDL's arithmetic (the colour premultiplied,
// then each channel scaled by 255 - alpha), so the pixels are the ones SDL's fill gives.
bool SdlRenderer::BlendDirect(const SDL_Rect& rect, SDL_Color k) {
    SDL_Rect r;
    if (!TakeDirect(Direct::Blend, rect, k, r)) return false;
    surface_fill::BlendRows(blendTarget_, r, k);
    return true;
}

// SDL_FillRect writes a rectangle with streaming stores, which bypass the cache: the
// blends that follow (the dim, the panels, the text over them) then read the whole target back
// from memory. Written with ordinary stores it stays in the cache; the pixel is the one SDL maps.
bool SdlRenderer::FillDirect(const SDL_Rect& rect, SDL_Color k) {
    SDL_Rect r;
    if (!TakeDirect(Direct::Fill, rect, k, r)) return false;
    FillRows(r, SDL_MapRGBA(blendTarget_->format, k.r, k.g, k.b, k.a));
    return true;
}

void SdlRenderer::Clear(SDL_Color k) {
    const std::uint32_t pixel =
        blendTarget_ ? SDL_MapRGBA(blendTarget_->format, k.r, k.g, k.b, k.a) : 0;
    if (occlusion_.covered()) return ClearUncovered(k);
    if (!blendTarget_) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    const SDL_Rect all{0, 0, blendTarget_->w, blendTarget_->h};
    if (onDirect_) onDirect_(Direct::Clear, all, k);
    FillRows(all, pixel);
}

// What the opaque start leaves, written in the background colour: into the target directly,
// or with SDL's opaque fill (the same pixels as its clear).
void SdlRenderer::ClearUncovered(SDL_Color k) {
    int w = 0, h = 0;
    if (blendTarget_)
        w = blendTarget_->w, h = blendTarget_->h;
    else
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    ClearPart({0, 0, float(w), float(h)}, k);
}

// The clear's part inside `all` (whole pixels).
void SdlRenderer::ClearPart(const ScreenBox& all, SDL_Color k) {
    const std::uint32_t pixel =
        blendTarget_ ? SDL_MapRGBA(blendTarget_->format, k.r, k.g, k.b, k.a) : 0;
    if (blendTarget_) {
        SDL_RenderFlush(renderer_);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    }
    occlusion_.Uncovered(all, [&](const ScreenBox& part) {
        const SDL_Rect r = Rect(part);
        if (!blendTarget_) {
            SDL_RenderFillRect(renderer_, &r);
            return;
        }
        if (onDirect_) onDirect_(Direct::Fill, r, k);
        FillRows(r, pixel);
    });
}

void SdlRenderer::FillRows(const SDL_Rect& r, std::uint32_t pixel) {
    surface_fill::FillRows(blendTarget_, r, pixel);
}

void SdlRenderer::FillPolygon(Color color, bool feather) {
    const std::size_t n = polygon_.size();
    if (n < 3) return;
    const SDL_Color solid = ToSdl(color), clear = ToSdl(color, 0.0f);
    vertices_.clear();
    indices_.clear();
    Vec2 mid{0, 0};
    for (Vec2 p : polygon_) mid = Add(mid, p);
    mid = Mul(mid, 1.0f / float(n));
    vertices_.push_back({{mid.x, mid.y}, solid, {0, 0}});
    if (feather) HalfPixelOffsets(polygon_, offsets_);
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 p = feather ? Sub(polygon_[i], offsets_[i]) : polygon_[i];
        vertices_.push_back({{p.x, p.y}, solid, {0, 0}});
    }
    for (std::size_t i = 0; i < n; ++i) {
        indices_.insert(indices_.end(), {0, int(1 + i), int(1 + (i + 1) % n)});
    }
    if (feather) {
        // A band from the half-pixel inset (opaque) to the half-pixel outset (clear): the edge
        // pixels get about the coverage they really have.
        const int outer = int(vertices_.size());
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 p = Add(polygon_[i], offsets_[i]);
            vertices_.push_back({{p.x, p.y}, clear, {0, 0}});
        }
        for (std::size_t i = 0; i < n; ++i) {
            const int a = int(1 + i), b = int(1 + (i + 1) % n);
            const int oa = outer + int(i), ob = outer + int((i + 1) % n);
            indices_.insert(indices_.end(), {a, oa, ob, a, ob, b});
        }
    }
    SDL_SetRenderDrawBlendMode(
        renderer_, feather || color.a < 1.0f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SubmitGeometry();
}

void SdlRenderer::FillBand(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner,
                           Color color) {
    const std::size_t n = outer.size();
    if (n < 3 || inner.size() != n) return;
    const SDL_Color k = ToSdl(color);
    vertices_.clear();
    indices_.clear();
    for (Vec2 p : outer) vertices_.push_back({{p.x, p.y}, k, {0, 0}});
    for (Vec2 p : inner) vertices_.push_back({{p.x, p.y}, k, {0, 0}});
    for (std::size_t i = 0; i < n; ++i) {
        const int o0 = int(i), o1 = int((i + 1) % n), i0 = int(n + i), i1 = int(n + (i + 1) % n);
        indices_.insert(indices_.end(), {o0, o1, i1, o0, i1, i0});
    }
    SetDrawBlend(color);
    SubmitGeometry();
}

void SdlRenderer::SubmitGeometry() {
    points_.clear();
    for (const SDL_Vertex& v : vertices_) points_.push_back({v.position.x, v.position.y});
    if (Hidden(Rect(Damage::Around(points_)))) return;
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

}  // namespace platform
