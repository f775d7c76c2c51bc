#include "platform/sdl/TextCache.h"

#include FT_SIZES_H

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace platform {
namespace {

// The next character of UTF-8 text; a malformed sequence reads as one U+FFFD per byte.
char32_t NextChar(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    const int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || b0 > 0xF4 || i + std::size_t(extra) > s.size()) return U'\uFFFD';
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((b & 0xC0) != 0x80) return U'\uFFFD';
        c = c << 6 | (b & 0x3F);
    }
    i += std::size_t(extra);
    return c;
}

int Ceil26(long v) {
    return int((v + 63) >> 6);
}
int Floor26(long v) {
    return int(v >> 6);
}

std::uint32_t Argb(SDL_Color c) {
    return std::uint32_t(c.a) << 24 | std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
}

std::size_t Hash(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return std::size_t(key);
}

// Finds `key` or the empty place it would go in an open-addressing table.
template <class T>
T& Probe(std::vector<T>& table, std::uint64_t key) {
    const std::size_t mask = table.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask)
        if (table[i].key == key || table[i].key == 0) return table[i];
}

// Sizes open at once: the game's screens draw about a dozen.
constexpr std::size_t kMaxSizes = 24;
constexpr std::size_t kMetricsCapacity = 4096;  // half of it used at most
constexpr std::size_t kSlotCapacity = 2048;
constexpr std::size_t kLineCapacity = 1024;  // half of it used at most
constexpr std::size_t kLineTextBytes = 32 * 1024;
constexpr std::size_t kLineGlyphs = 16 * 1024;

std::uint64_t HashText(std::string_view s, std::uint64_t seed) {
    std::uint64_t h = 1469598103934665603ULL ^ seed;
    for (const char ch : s) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
    return h | 1;  // never 0, the empty mark
}
// Transparent pixels around each glyph in the atlas, so a scaled or turned copy filtered by a
// GPU does not pick up its neighbour.
constexpr int kPad = 1;

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontFile)
    : TextCache(renderer, std::make_unique<FontFace>(fontFile)) {}

TextCache::TextCache(SDL_Renderer* renderer, std::unique_ptr<FontFace> font)
    : renderer_(renderer),
      font_(std::move(font)),
      metrics_(kMetricsCapacity),
      lines_(kLineCapacity, kLineTextBytes, kLineGlyphs),
      software_(IsSoftwareRenderer(renderer)),
      bake_(software_) {
    if (!font_) throw std::invalid_argument("a text cache needs a font");
    sizes_.reserve(kMaxSizes);
    placed_.reserve(256);
    pixels_.reserve(256 * 256);
}

TextCache::~TextCache() = default;

int TextCache::Clamp(int pixelSize) {
    return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

FT_Face TextCache::Face() {
    return font_->face();
}

TextCache::Size* TextCache::SizeFor(int pixelSize) {
    pixelSize = Clamp(pixelSize);
    FT_Face face = Face();
    if (!face) return nullptr;
    Size* size = nullptr;
    for (Size& s : sizes_) {
        if (s.px == pixelSize) size = &s;
    }
    if (!size) {
        // A size not open: the one drawn longest ago is set to it. FreeType's size objects are
        // made once, so a banner popping in through a dozen sizes allocates nothing.
        if (sizes_.size() < kMaxSizes) {
            Size fresh;
            if (FT_New_Size(face, &fresh.size) != 0) return nullptr;
            sizes_.push_back(fresh);
            size = &sizes_.back();
        } else {
            size = &*std::min_element(
                sizes_.begin(), sizes_.end(),
                [](const Size& a, const Size& b) { return a.lastUsed < b.lastUsed; });
        }
        size->px = 0;
        FT_Activate_Size(size->size);
        if (FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelSize) * 64, 0, 0) != 0) return nullptr;
        size->px = pixelSize;
        // Rounded outward, as the font's own ascender, descender and line gap scale.
        const FT_Fixed scale = face->size->metrics.y_scale;
        size->ascent = Ceil26(FT_MulFix(face->ascender, scale));
        size->height = Ceil26(FT_MulFix(face->ascender - face->descender, scale));
        size->lineSkip = Ceil26(FT_MulFix(face->height, scale));
        ++stats_.sizesOpened;
    }
    size->lastUsed = frame_;
    if (face->size != size->size) FT_Activate_Size(size->size);
    return size;
}

const TextCache::Metrics* TextCache::MetricsOf(Size& size, char32_t c) {
    const std::uint64_t key = (std::uint64_t(size.px) << 21 | c) + 1;
    Metrics& m = Probe(metrics_, key);
    if (m.key == key) return &m;
    if (metricsUsed_ * 2 >= metrics_.size()) {
        std::fill(metrics_.begin(), metrics_.end(), Metrics{});
        metricsUsed_ = 0;
        return MetricsOf(size, c);
    }
    FT_Face face = Face();
    const unsigned index = FT_Get_Char_Index(face, c);
    glyphLoaded_ = 0;
    if (FT_Load_Glyph(face, index, FontFace::kLoadFlags) != 0) return nullptr;
    const FT_GlyphSlot g = face->glyph;
    if (FT_Render_Glyph(g, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
    glyphLoaded_ = key;  // the face's glyph slot holds it, ready for the atlas
    m.key = key;
    m.index = index;
    m.left = g->bitmap_left;
    m.top = g->bitmap_top;
    m.width = int(g->bitmap.width);
    m.rows = int(g->bitmap.rows);
    m.advance = g->advance.x;
    ++metricsUsed_;
    return &m;
}

int TextCache::AtlasSide() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    int side = 512;
    while (side < std::max(w, h) && side < 4096) side *= 2;
    return side;
}

bool TextCache::AtlasReady() const {
    if (pages_[0].strips.empty()) return false;
    return !warmOnly_ || atlasSide_ == AtlasSide();
}

void TextCache::Warm() {
    if (!AtlasReady()) warmOnly_ = MakeAtlas();
}

bool TextCache::MakeAtlas() {
    // Room for what a few scenes draw at the output's size: strips as wide as the output is
    // tall (a power of two) and a quarter of that high, three of them (two narrower for
    // translucent text: fades, hints). The first frame makes only the strips it fills.
    const int side = atlasSide_ = AtlasSide();
    warmOnly_ = false;
    for (int p = 0; p < 2; ++p) {
        Page& page = pages_[p];
        page.width = p == 0 ? side : side / 2;
        page.height = side / 4;
        page.maxStrips = !bake_ && p == 1 ? 0 : p == 0 ? 3 : 2;
        page.strips.clear();
        page.strips.reserve(page.maxStrips);
        page.slots.assign(kSlotCapacity, Slot{});
        page.used = 0;
    }
    return AddStrip(pages_[0]);
}

bool TextCache::AddStrip(Page& page) {
    if (page.strips.size() >= page.maxStrips) return false;
    Strip strip;
    strip.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_STATIC, page.width, page.height));
    if (!strip.texture) return false;
    SDL_SetTextureBlendMode(strip.texture.get(), SDL_BLENDMODE_BLEND);
    // Glyphs are copied as they are, 1:1; a strip's corner is a glyph's clear margin.
    if (software_) TieToTarget(renderer_, strip.texture.get(), false, false, false);
    strip.shelves.reserve(128);
    page.strips.push_back(std::move(strip));
    return true;
}

// An atlas made ahead for an output since resized is made anew here, and kept from now on.
bool TextCache::UseAtlas() {
    if (!AtlasReady() && !MakeAtlas()) return false;
    warmOnly_ = false;
    return true;
}

void TextCache::Prepare() {
    if (!UseAtlas()) return;
    for (Page& page : pages_) {
        while (AddStrip(page)) {
        }
    }
}

void TextCache::ResetPage(Page& page) {
    std::fill(page.slots.begin(), page.slots.end(), Slot{});
    page.used = 0;
    for (Strip& strip : page.strips) {
        strip.shelves.clear();
        strip.bottom = 0;
    }
}

// Shelves: rows of glyphs of about one height, filled left to right.
bool TextCache::PlaceIn(Strip& strip, int width, int height, int w, int h, SDL_Rect& at) {
    for (Shelf& s : strip.shelves) {
        if (s.height >= h && s.height <= h + h / 4 + 2 && s.x + w <= width) {
            at = {s.x, s.y, w, h};
            s.x += w;
            return true;
        }
    }
    const int shelf = h + 2;
    if (strip.bottom + shelf > height || strip.shelves.size() == strip.shelves.capacity())
        return false;
    strip.shelves.push_back({strip.bottom, shelf, w});
    at = {0, strip.bottom, w, h};
    strip.bottom += shelf;
    return true;
}

SDL_Texture* TextCache::Place(Page& page, int w, int h, SDL_Rect& at) {
    w += 2 * kPad;
    h += 2 * kPad;
    if (w > page.width || h > page.height) return nullptr;
    for (Strip& strip : page.strips)
        if (PlaceIn(strip, page.width, page.height, w, h, at)) return strip.texture.get();
    if (!AddStrip(page)) return nullptr;
    Strip& fresh = page.strips.back();
    return PlaceIn(fresh, page.width, page.height, w, h, at) ? fresh.texture.get() : nullptr;
}

bool TextCache::Rasterise(Size& size, const Metrics& m, std::uint32_t rgb, SDL_Texture* texture,
                          const SDL_Rect& at) {
    FT_Face face = Face();
    if (glyphLoaded_ != m.key || face->size != size.size) {
        glyphLoaded_ = 0;
        if (FT_Load_Glyph(face, m.index, FontFace::kLoadFlags) != 0) return false;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
        glyphLoaded_ = m.key;
    }
    const FT_Bitmap& b = face->glyph->bitmap;
    if (int(b.width) != m.width || int(b.rows) != m.rows) return false;
    pixels_.assign(std::size_t(at.w) * std::size_t(at.h), 0);
    // Each pixel in the colour, its coverage times the colour's alpha as alpha: SDL blends it
    // as it stands.
    const std::uint32_t alpha = rgb >> 24, colour = rgb & 0xFFFFFFu;
    for (int y = 0; y < m.rows; ++y) {
        const unsigned char* row = b.buffer + std::ptrdiff_t(y) * b.pitch;
        std::uint32_t* out = pixels_.data() + std::size_t(y + kPad) * std::size_t(at.w) + kPad;
        for (int x = 0; x < m.width; ++x)
            out[x] = (std::uint32_t(row[x]) * alpha + 127) / 255 << 24 | colour;
    }
    ++stats_.glyphsRasterised;
    return SDL_UpdateTexture(texture, &at, pixels_.data(), at.w * 4) == 0;
}

const TextCache::Slot* TextCache::SlotOf(Size& size, const Metrics& m, char32_t c,
                                         std::uint32_t rgb, int page) {
    if (!UseAtlas()) return nullptr;
    Page& p = pages_[page];
    if (p.maxStrips == 0) return nullptr;
    const std::uint64_t key = (std::uint64_t(rgb) << 32 | std::uint64_t(size.px) << 21 | c) + 1;
    Slot* s = &Probe(p.slots, key);
    if (s->key == key) return s;
    SDL_Rect at;
    SDL_Texture* texture = p.used * 2 < p.slots.size() ? Place(p, m.width, m.rows, at) : nullptr;
    if (!texture) {
        // Full: what is on screen now is drawn again from fresh strips. A copy already queued
        // is drawn first (SDL flushes what uses a texture before it changes).
        ResetPage(p);
        ++stats_.atlasResets;
        DropHandedOut();  // the lines kept point into the pieces just dropped
        texture = Place(p, m.width, m.rows, at);
        if (!texture) return nullptr;  // bigger than a whole strip
        s = &Probe(p.slots, key);
    }
    if (!Rasterise(size, m, rgb, texture, at)) return nullptr;
    *s = {key, {at.x + kPad, at.y + kPad, m.width, m.rows}, texture};
    ++p.used;
    return s;
}

int TextCache::LayOut(Size& size, std::string_view text, std::uint32_t rgb, int page) {
    placed_.clear();
    const bool kerning = FT_HAS_KERNING(Face());
    long pen = 0;
    unsigned previous = 0;
    int minX = 0, maxX = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = NextChar(text, i);
        const Metrics* m = MetricsOf(size, c);
        if (!m) continue;
        if (kerning && previous && m->index) {
            FT_Vector k;
            if (FT_Get_Kerning(Face(), previous, m->index, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
        }
        previous = m->index;
        const int x = Floor26(pen) + m->left;
        pen += m->advance;
        if (m->width <= 0 || m->rows <= 0) continue;  // a space
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + m->width);
        if (page < 0) continue;
        if (const Slot* s = SlotOf(size, *m, c, rgb, page))
            placed_.push_back({s->texture, s->rect, x, size.ascent - m->top});
    }
    maxX = std::max(maxX, Floor26(pen));
    // Ink left of the pen's start (a first glyph that overhangs) moves the line right.
    for (Placed& p : placed_) p.x -= minX;
    return maxX - minX;
}

TextCache::Line TextCache::Layout(std::string_view text, int pixelSize, SDL_Color color) {
    if (text.empty() || pixelSize < kMinPixelSize) return {};
    Size* size = SizeFor(pixelSize);
    if (!size) return {};
    const std::uint32_t rgb = bake_ ? Argb(color) : 0xFFFFFFFFu;
    const int page = bake_ && color.a < 255 ? 1 : 0;
    const std::uint64_t key =
        HashText(text, std::uint64_t(rgb) << 32 | std::uint64_t(size->px) << 2 | unsigned(page));
    if (const auto l = lines_.Find(key, text, [](int) { return true; }); l.extra)
        return {*l.extra, size->height, l.items.data(), l.items.size()};
    const std::size_t resets = stats_.atlasResets;
    int width = LayOut(*size, text, rgb, page);
    // The atlas filled up part-way: the pieces placed before are gone, so the line is laid
    // out again in the fresh one.
    if (stats_.atlasResets != resets) width = LayOut(*size, text, rgb, page);
    lines_.Keep(key, width, text, placed_);
    return {width, size->height, placed_.data(), placed_.size()};
}

void TextCache::DropHandedOut() {
    ++generation_;
    lines_.Forget();
}

float TextCache::Measure(std::string_view text, int pixelSize) {
    if (text.empty() || pixelSize < kMinPixelSize) return 0;
    Size* size = SizeFor(pixelSize);
    return size ? float(LayOut(*size, text, 0, -1)) : 0.0f;
}

int TextCache::LineAdvance(int pixelSize) {
    const Size* size = SizeFor(pixelSize);
    return size ? size->lineSkip : 0;
}

int TextCache::LineHeight(int pixelSize) {
    const Size* size = SizeFor(pixelSize);
    return size ? size->height : 0;
}

SDL_Color TextCache::Modulation(SDL_Color color) const {
    if (bake_) return {255, 255, 255, 255};
    return color;
}

void TextCache::SetBakeColors(bool bake) {
    if (bake == bake_) return;
    bake_ = bake;
    DropHandedOut();
    // Every glyph was made for the other way of colouring, which needs other pages too.
    for (Page& page : pages_) {
        page.strips.clear();
        ResetPage(page);
    }
}

void TextCache::EndFrame() {
    ++frame_;
}

void TextCache::Clear() {
    DropHandedOut();
    for (Page& page : pages_) ResetPage(page);
    std::fill(metrics_.begin(), metrics_.end(), Metrics{});
    metricsUsed_ = 0;
    for (Size& s : sizes_) s.px = 0;
}

}  // namespace platform
