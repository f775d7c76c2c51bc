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

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const std::string& fontFile)
    : renderer_(renderer), fontData_(ReadFile(fontFile)), fontFile_(fontFile) {
    // Open one size now so that a file that is not a font fails here, at start-up, and not on
    // the first label drawn.
    Font(32);
}

int TextCache::Clamp(int pixelSize) { return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize); }

TTF_Font* TextCache::Font(int pixelSize) {
    pixelSize = Clamp(pixelSize);
    auto it = fonts_.find(pixelSize);
    if (it == fonts_.end()) {
        SDL_RWops* rw = SDL_RWFromConstMem(fontData_.data(), int(fontData_.size()));
        SdlPtr<TTF_Font> font{TTF_OpenFontRW(rw, 1, pixelSize)};  // the font closes `rw`
        if (!font) throw SdlError("cannot open font " + fontFile_);
        ++stats_.fontsOpened;
        it = fonts_.emplace(pixelSize, FontEntry{std::move(font), frame_}).first;
    }
    it->second.lastUsed = frame_;
    return it->second.font.get();
}

TextCache::Entry TextCache::Render(const std::string& text, int pixelSize) {
    Entry e;
    e.lastUsed = frame_;
    SdlPtr<SDL_Surface> surface{
        TTF_RenderUTF8_Blended(Font(pixelSize), text.c_str(), SDL_Color{255, 255, 255, 255})};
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

TextCache::Line TextCache::Get(std::string_view text, int pixelSize) {
    if (text.empty() || pixelSize < kMinPixelSize) return {};
    pixelSize = Clamp(pixelSize);
    auto it = lines_.find(KeyView{pixelSize, text});
    if (it != lines_.end()) {
        ++stats_.hits;
    } else {
        std::string owned(text);
        Entry e = Render(owned, pixelSize);
        it = lines_.emplace(Key{pixelSize, std::move(owned)}, std::move(e)).first;
    }
    Entry& e = it->second;
    e.lastUsed = frame_;
    return {e.texture.get(), e.width, e.height};
}

float TextCache::Measure(std::string_view text, int pixelSize) {
    if (text.empty() || pixelSize < kMinPixelSize) return 0;
    scratch_.assign(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(Font(pixelSize), scratch_.c_str(), &w, &h) != 0) return 0;
    return float(w);
}

int TextCache::LineAdvance(int pixelSize) { return TTF_FontLineSkip(Font(pixelSize)); }

int TextCache::LineHeight(int pixelSize) { return TTF_FontHeight(Font(pixelSize)); }

void TextCache::EndFrame() {
    stats_.evicted += EraseIdle(lines_, frame_, maxIdleFrames_);
    EraseIdle(fonts_, frame_, maxIdleFrames_);
    ++frame_;
}

void TextCache::Clear() {
    stats_.evicted += lines_.size();
    lines_.clear();
    fonts_.clear();
}

}  // namespace platform
