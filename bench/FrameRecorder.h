#pragma once
// Records the SDL render calls of one frame as the engine makes them. The program is linked
// with the linker's --wrap for each function below (bench/CMakeLists.txt), so every call the
// engine makes comes here first and goes on to SDL; while recording, it is also written down,
// with the pixels of every texture the frame draws from. calllog::Replay
// (bench/extra/CallLog.h) plays the recording back on its own, straight into SDL.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "extra/CallLog.h"
#include "platform/sdl/SdlRenderer.h"

extern "C" {
// With --wrap, the linker binds a __real_ name to SDL's own function and sends calls of the plain
// name to the __wrap_ one. A wrapper that called the plain name would therefore come back to
// itself. C linkage puts no types in the symbol, so a signature here that differs from SDL's would
// still link and then misbehave at run time.
int __real_SDL_SetRenderDrawBlendMode(SDL_Renderer*, SDL_BlendMode);
int __real_SDL_SetRenderDrawColor(SDL_Renderer*, Uint8, Uint8, Uint8, Uint8);
int __real_SDL_RenderClear(SDL_Renderer*);
int __real_SDL_RenderSetClipRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderFillRect(SDL_Renderer*, const SDL_Rect*);
int __real_SDL_RenderGeometry(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int);
int __real_SDL_SetTextureColorMod(SDL_Texture*, Uint8, Uint8, Uint8);
int __real_SDL_SetTextureAlphaMod(SDL_Texture*, Uint8);
int __real_SDL_SetTextureBlendMode(SDL_Texture*, SDL_BlendMode);
int __real_SDL_SetTextureScaleMode(SDL_Texture*, SDL_ScaleMode);
int __real_SDL_RenderCopy(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*);
int __real_SDL_RenderCopyEx(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*, double,
                            const SDL_Point*, SDL_RendererFlip);
int __real_SDL_RenderCopyExF(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                             const SDL_FPoint*, SDL_RendererFlip);
int __real_SDL_RenderFlush(SDL_Renderer*);
SDL_Texture* __real_SDL_CreateTextureFromSurface(SDL_Renderer*, SDL_Surface*);
SDL_Texture* __real_SDL_CreateTexture(SDL_Renderer*, Uint32, int, int, int);
int __real_SDL_UpdateTexture(SDL_Texture*, const SDL_Rect*, const void*, int);
void __real_SDL_DestroyTexture(SDL_Texture*);
}

namespace recorder {

// A recording's own part, rec and ids, starts again at each Begin; live carries on from one
// recording to the next.
struct State {
    bool on = false;
    calllog::Recording rec;
    // Every texture made, its size and pixels as they are now; its modulation, blend and scale
    // modes are read from SDL when a recording first touches it, so that outside a recording a
    // call the engine makes costs nothing here beyond the flag test.
    std::map<SDL_Texture*, calllog::Texture> live;
    // Maps a texture to its index in rec.textures. The entries outlast End, so they mean something
    // only while on is set.
    std::map<SDL_Texture*, int> ids;  // this recording's textures
};

// Being a static inside an inline function, the state is a single object however many places call
// this, and it is built at the first call, even if that comes from a texture made early in
// start-up.
inline State& The() {
    static State s;
    return s;
}

// Call it before the frame's first SDL call and End after its last. Clearing ids together with rec
// makes indices start from 0 again; an old entry would point into a texture list that is now
// empty. A second Begin without End drops what was recorded so far.
inline void Begin(int width, int height) {
    State& s = The();
    s.rec = {};
    s.rec.width = width;
    s.rec.height = height;
    s.ids.clear();
    s.on = true;
}

// Closes a frame of a recording of many.
inline void NextFrame() {
    State& s = The();
    if (s.on) s.rec.calls.emplace_back().op = calllog::Op::EndFrame;
}

inline calllog::Recording End() {
    State& s = The();
    s.on = false;
    // The recording is not a local variable, so without the move its vertices and pixels would be
    // copied. What stays behind is unspecified until Begin assigns a new one.
    return std::move(s.rec);
}

// Gives the texture's index in this recording, adding it on first use: the first texture gets 0,
// the next 1, and later calls find the same number in ids. Callers must ask before the call goes
// on to SDL, since the modes read below have to be those from before that call.
inline int Id(SDL_Texture* t) {
    State& s = The();
    if (auto it = s.ids.find(t); it != s.ids.end()) return it->second;
    const int id = int(s.rec.textures.size());
    // A texture the create wrappers did not note gets an empty entry from live[t], so it is
    // recorded without pixels.
    calllog::Texture& data = s.rec.textures.emplace_back(s.live[t]);  // as it stands now
    SDL_GetTextureColorMod(t, &data.mod[0], &data.mod[1], &data.mod[2]);
    SDL_GetTextureAlphaMod(t, &data.mod[3]);
    // SDL writes an enum straight into these fields, so each must be as wide as its enum.
    SDL_GetTextureBlendMode(t, reinterpret_cast<SDL_BlendMode*>(&data.blend));
    SDL_GetTextureScaleMode(t, reinterpret_cast<SDL_ScaleMode*>(&data.scale));
    s.ids[t] = id;
    return id;
}

// The textures the last recording drew from, by its texture ids: a replay in this program may
// draw from them rather than from copies of its own.
inline std::vector<SDL_Texture*> Textures() {
    const State& s = The();
    std::vector<SDL_Texture*> out(s.ids.size());
    for (const auto& [texture, id] : s.ids) out[std::size_t(id)] = texture;
    return out;
}

// The reference holds until the next Add, which may move the vector. Calling Id in between does no
// harm, as that grows the texture list and not the calls.
inline calllog::Call& Add(calllog::Op op) {
    calllog::Call& c = The().rec.calls.emplace_back();
    c.op = op;
    return c;
}

// The SDL calls a replay makes in this program: straight to SDL, past the recording wrappers.
inline calllog::Sdl Unwrapped() {
    return {&__real_SDL_SetRenderDrawBlendMode,
            &__real_SDL_SetRenderDrawColor,
            &__real_SDL_RenderClear,
            &__real_SDL_RenderSetClipRect,
            &__real_SDL_RenderFillRect,
            &__real_SDL_RenderGeometry,
            &__real_SDL_SetTextureColorMod,
            &__real_SDL_SetTextureAlphaMod,
            &__real_SDL_SetTextureBlendMode,
            &__real_SDL_SetTextureScaleMode,
            &__real_SDL_RenderCopy,
            &__real_SDL_RenderCopyEx,
            &__real_SDL_RenderCopyExF,
            &__real_SDL_RenderFlush,
            &__real_SDL_CreateTexture,
            &__real_SDL_UpdateTexture,
            &__real_SDL_DestroyTexture};
}

// Records what the engine writes into its target surface itself as the Direct calls the bare
// replay repeats.
inline void RecordDirect(platform::SdlRenderer& renderer) {
    using Direct = platform::SdlRenderer::Direct;
    renderer.OnDirect([](Direct what, const SDL_Rect& r, SDL_Color k) {
        if (!The().on) return;
        auto& c = Add(what == Direct::Blend  ? calllog::Op::DirectBlend
                      : what == Direct::Fill ? calllog::Op::DirectFill
                                             : calllog::Op::DirectClear);
        c.a[0] = k.r, c.a[1] = k.g, c.a[2] = k.b, c.a[3] = k.a;
        c.dst = r;
    });
}

}  // namespace recorder

extern "C" {

int __wrap_SDL_SetRenderDrawBlendMode(SDL_Renderer* r, SDL_BlendMode m) {
    if (recorder::The().on) recorder::Add(calllog::Op::DrawBlend).a[0] = int(m);
    return __real_SDL_SetRenderDrawBlendMode(r, m);
}
int __wrap_SDL_SetRenderDrawColor(SDL_Renderer* r, Uint8 cr, Uint8 g, Uint8 b, Uint8 a) {
    if (recorder::The().on) {
        auto& c = recorder::Add(calllog::Op::DrawColor);
        c.a[0] = cr, c.a[1] = g, c.a[2] = b, c.a[3] = a;
    }
    return __real_SDL_SetRenderDrawColor(r, cr, g, b, a);
}
int __wrap_SDL_RenderClear(SDL_Renderer* r) {
    if (recorder::The().on) recorder::Add(calllog::Op::Clear);
    return __real_SDL_RenderClear(r);
}
int __wrap_SDL_RenderSetClipRect(SDL_Renderer* r, const SDL_Rect* rect) {
    if (recorder::The().on) {
        auto& c = recorder::Add(calllog::Op::Clip);
        c.hasSrc = rect != nullptr;
        if (rect) c.dst = *rect;
    }
    return __real_SDL_RenderSetClipRect(r, rect);
}
int __wrap_SDL_RenderFillRect(SDL_Renderer* r, const SDL_Rect* rect) {
    if (recorder::The().on && rect) recorder::Add(calllog::Op::FillRect).dst = *rect;
    return __real_SDL_RenderFillRect(r, rect);
}
int __wrap_SDL_RenderGeometry(SDL_Renderer* r, SDL_Texture* t, const SDL_Vertex* v, int n,
                              const int* idx, int ni) {
    if (recorder::The().on) {
        calllog::Recording& rec = recorder::The().rec;
        auto& c = recorder::Add(calllog::Op::Geometry);
        c.first = std::uint32_t(rec.vertices.size());
        c.count = std::uint32_t(n);
        c.ifirst = std::uint32_t(rec.indices.size());
        c.icount = idx ? std::uint32_t(ni) : 0;
        rec.vertices.insert(rec.vertices.end(), v, v + n);
        if (idx) rec.indices.insert(rec.indices.end(), idx, idx + ni);
    }
    return __real_SDL_RenderGeometry(r, t, v, n, idx, ni);
}
int __wrap_SDL_SetTextureColorMod(SDL_Texture* t, Uint8 r, Uint8 g, Uint8 b) {
    auto& s = recorder::The();
    if (s.on) {
        auto& c = recorder::Add(calllog::Op::TexColor);
        c.tex = recorder::Id(t);
        c.a[0] = r, c.a[1] = g, c.a[2] = b;
    }
    return __real_SDL_SetTextureColorMod(t, r, g, b);
}
int __wrap_SDL_SetTextureAlphaMod(SDL_Texture* t, Uint8 a) {
    auto& s = recorder::The();
    if (s.on) {
        auto& c = recorder::Add(calllog::Op::TexAlpha);
        c.tex = recorder::Id(t);
        c.a[0] = a;
    }
    return __real_SDL_SetTextureAlphaMod(t, a);
}
int __wrap_SDL_SetTextureBlendMode(SDL_Texture* t, SDL_BlendMode m) {
    auto& s = recorder::The();
    if (s.on) {
        auto& c = recorder::Add(calllog::Op::TexBlend);
        c.tex = recorder::Id(t);
        c.a[0] = int(m);
    }
    return __real_SDL_SetTextureBlendMode(t, m);
}
int __wrap_SDL_SetTextureScaleMode(SDL_Texture* t, SDL_ScaleMode m) {
    auto& s = recorder::The();
    if (s.on) {
        auto& c = recorder::Add(calllog::Op::TexScale);
        c.tex = recorder::Id(t);
        c.a[0] = int(m);
    }
    return __real_SDL_SetTextureScaleMode(t, m);
}
int __wrap_SDL_RenderCopy(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src,
                          const SDL_Rect* dst) {
    if (recorder::The().on) {
        auto& c = recorder::Add(calllog::Op::Copy);
        c.tex = recorder::Id(t);
        if ((c.hasSrc = src != nullptr)) c.src = *src;
        if ((c.hasDst = dst != nullptr)) c.dst = *dst;
    }
    return __real_SDL_RenderCopy(r, t, src, dst);
}
int __wrap_SDL_RenderCopyEx(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src,
                            const SDL_Rect* dst, double angle, const SDL_Point* centre,
                            SDL_RendererFlip flip) {
    if (recorder::The().on) {
        auto& c = recorder::Add(calllog::Op::CopyEx);
        c.tex = recorder::Id(t);
        if ((c.hasSrc = src != nullptr)) c.src = *src;
        if ((c.hasDst = dst != nullptr)) c.dst = *dst;
        if ((c.hasCentre = centre != nullptr)) c.centre = *centre;
        c.angle = angle;
        c.flip = int(flip);
    }
    return __real_SDL_RenderCopyEx(r, t, src, dst, angle, centre, flip);
}
int __wrap_SDL_RenderCopyExF(SDL_Renderer* r, SDL_Texture* t, const SDL_Rect* src,
                             const SDL_FRect* dst, double angle, const SDL_FPoint* centre,
                             SDL_RendererFlip flip) {
    if (recorder::The().on) {
        auto& c = recorder::Add(calllog::Op::CopyExF);
        c.tex = recorder::Id(t);
        if ((c.hasSrc = src != nullptr)) c.src = *src;
        if ((c.hasDst = dst != nullptr)) c.fdst = *dst;
        if ((c.hasCentre = centre != nullptr)) c.fcentre = *centre;
        c.angle = angle;
        c.flip = int(flip);
    }
    return __real_SDL_RenderCopyExF(r, t, src, dst, angle, centre, flip);
}
int __wrap_SDL_RenderFlush(SDL_Renderer* r) {
    if (recorder::The().on) recorder::Add(calllog::Op::Flush);
    return __real_SDL_RenderFlush(r);
}
SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = __real_SDL_CreateTextureFromSurface(r, s);
    if (!t) return t;
    calllog::Texture& data = recorder::The().live[t];
    data = {};
    data.w = s->w;
    data.h = s->h;
    data.pixels.resize(std::size_t(s->w) * std::size_t(s->h));
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                      data.pixels.data(), s->w * 4);
    return t;
}
// The text atlas: made empty, then glyphs written into it as they are first drawn.
SDL_Texture* __wrap_SDL_CreateTexture(SDL_Renderer* r, Uint32 format, int access, int w, int h) {
    SDL_Texture* t = __real_SDL_CreateTexture(r, format, access, w, h);
    if (!t || format != SDL_PIXELFORMAT_ARGB8888) return t;
    calllog::Texture& data = recorder::The().live[t];
    data = {};
    data.w = w;
    data.h = h;
    data.pixels.assign(std::size_t(w) * std::size_t(h), 0);
    return t;
}
int __wrap_SDL_UpdateTexture(SDL_Texture* t, const SDL_Rect* rect, const void* pixels, int pitch) {
    auto& s = recorder::The();
    auto it = s.live.find(t);
    if (it != s.live.end() && !it->second.pixels.empty()) {
        calllog::Texture& data = it->second;
        const SDL_Rect r = rect ? *rect : SDL_Rect{0, 0, data.w, data.h};
        for (int y = 0; y < r.h; ++y) {
            const auto* from = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(pixels) + std::ptrdiff_t(y) * pitch);
            std::copy(from, from + r.w,
                      data.pixels.begin() + std::ptrdiff_t(r.y + y) * data.w + r.x);
        }
        // A texture this frame already drew from is replayed with what it holds at the end.
        if (auto id = s.ids.find(t); s.on && id != s.ids.end())
            s.rec.textures[std::size_t(id->second)].pixels = data.pixels;
    }
    return __real_SDL_UpdateTexture(t, rect, pixels, pitch);
}
void __wrap_SDL_DestroyTexture(SDL_Texture* t) {
    recorder::The().live.erase(t);
    recorder::The().ids.erase(t);  // a texture made later at the same address is another
    __real_SDL_DestroyTexture(t);
}
}
