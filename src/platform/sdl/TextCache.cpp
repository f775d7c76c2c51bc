#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform {
namespace {

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read font file " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

template <class Map>
std::size_t EraseIdle(Map& map, std::uint64_t frame, int maxIdle) {
    return std::erase_if(map, [&](const auto& kv) {
        return frame - kv.second.lastUsed > std::uint64_t(std::max(maxIdle, 0));
    });
}

bool IsSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

std::uint32_t Pack(SDL_Color c) {
    return std::uint32_t(c.r) << 24 | std::uint32_t(c.g) << 16 | std::uint32_t(c.b) << 8 | c.a;
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

// TrueType, OpenType or a font collection, by the tag its file starts with.
bool LooksLikeFont(const std::vector<char>& data) {
    if (data.size() < 12) return false;
    const std::string_view tag(data.data(), 4);
    return tag == std::string_view("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" ||
           tag == "ttcf" || tag == "typ1";
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontFile)
    : renderer_(renderer),
      fontData_(ReadFile(fontFile)),
      fontFile_(fontFile),
      bake_(IsSoftware(renderer)) {
    // A file that is not a font fails here, at start-up, and not on the first label drawn. Its
    // signature is enough to tell: opening a face costs as much as drawing a few lines, and the
    // sizes the game draws are opened when first drawn.
    if (!LooksLikeFont(fontData_)) throw SdlError("cannot open font " + fontFile_);
}

int TextCache::Clamp(int pixelSize) {
    return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

TTF_Font* TextCache::Font(int pixelSize) {
    pixelSize = Clamp(pixelSize);
    auto it = fonts_.find(pixelSize);
    if (it == fonts_.end()) {
        SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), int(fontData_.size()));
        SdlPtr<TTF_Font> font{TTF_OpenFontRW(rw, 1, pixelSize)};  // the font closes `rw`
        if (!font) throw SdlError("cannot open font " + fontFile_);
        // Light hinting: the font's own hinting programs run for every glyph at every size
        // and take twice as long to rasterise a screen of text (the first frame of a scene
        // shows late); at the game's sizes the lighter fit reads the same.
        TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
        ++stats_.fontsOpened;
        it = fonts_.emplace(pixelSize, FontEntry{std::move(font), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.font.get();
}

TextCache::Entry TextCache::Render(const std::string& text, int pixelSize, SDL_Color color) {
    Entry e;
    e.lastUsed = frame_;
    SdlPtr<SDL_Surface> surface{TTF_RenderUTF8_Blended(Font(pixelSize), text.c_str(), color)};
    // A failure (a text of only unknown glyphs) draws nothing rather than stopping the game;
    // it is cached like any line so it is not retried every frame.
    if (!surface) return e;
    e.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
    if (!e.texture) return e;
    SDL_SetTextureBlendMode(e.texture.get(), SDL_BLENDMODE_BLEND);
    e.width = surface->w;
    e.height = surface->h;
    ++stats_.texturesCreated;
    return e;
}

TextCache::Line TextCache::Get(std::string_view text, int pixelSize, SDL_Color color) {
    if (text.empty() || pixelSize < kMinPixelSize) return {};
    pixelSize = Clamp(pixelSize);
    if (!bake_) color = kWhite;
    const KeyView key{pixelSize, Pack(color), text};
    auto it = lines_.find(key);
    if (it != lines_.end()) {
        ++stats_.hits;
    } else {
        if (bake_) DropStaleColors(key);
        std::string owned(text);
        Entry e = Render(owned, pixelSize, color);
        it = lines_.emplace(Key{pixelSize, key.rgba, std::move(owned)}, std::move(e)).first;
    }
    Entry& e = it->second;
    e.lastUsed = frame_;
    return {e.texture.get(), e.width, e.height, bake_};
}

void TextCache::DropStaleColors(const KeyView& key) {
    // The line's colours are neighbours in the map: from the lowest colour up to the first
    // entry of another line.
    auto it = lines_.lower_bound(KeyView{key.size, 0, key.text});
    while (it != lines_.end() && it->first.size == key.size && it->first.text == key.text) {
        if (it->second.lastUsed < frame_) {
            it = lines_.erase(it);
            ++stats_.evicted;
        } else {
            ++it;
        }
    }
}

void TextCache::SetBakeColors(bool bake) {
    if (bake == bake_) return;
    bake_ = bake;
    Clear();  // every texture was made for the other way of colouring
}

float TextCache::Measure(std::string_view text, int pixelSize) {
    if (text.empty() || pixelSize < kMinPixelSize) return 0;
    scratch_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(Font(pixelSize), scratch_.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

int TextCache::LineAdvance(int pixelSize) {
    return TTF_FontLineSkip(Font(pixelSize));
}

int TextCache::LineHeight(int pixelSize) {
    return TTF_FontHeight(Font(pixelSize));
}

void TextCache::EndFrame() {
    stats_.evicted += EraseIdle(lines_, frame_, maxIdleFrames_);
    // Fonts stay longer than lines: opening one costs far more than rendering a line, and a
    // banner popping in passes through a dozen sizes each time it shows.
    EraseIdle(fonts_, frame_, std::max(maxIdleFrames_, kFontIdleFrames));
    ++frame_;
}

void TextCache::Clear() {
    stats_.evicted += lines_.size();
    lines_.clear();
    fonts_.clear();
}

}  // namespace platform
