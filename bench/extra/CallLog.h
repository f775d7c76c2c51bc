#pragma once
// A recorded frame: every SDL render call one frame of the game made, in order, with the
// textures it drew from (their pixels as they were made), and a bare SDL2 replay of it. The
// replay is a hand-written program's frame, call for call: what the same picture costs with no
// engine in between. Where the engine wrote rectangles into its target surface itself, so does
// the replay, with the same loops (platform/sdl/SurfaceFill.h, header only); with no such
// surface it calls SDL's fill, as the engine does then. Only SDL is included here.
//
// File format (native byte order, written and read on the same machine):
//   "LDCALLS1", width, height, texture count, each texture (w, h, blend, scale, colour and
//   alpha modulation, w*h ARGB8888 pixels), call count, the calls, vertex count, the vertices,
//   index count, the indices.
#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/sdl/SurfaceFill.h"

namespace calllog {

enum class Op : std::uint8_t {
    DrawBlend,  // a[0] blend mode
    DrawColor,  // a[0..3] r g b a
    Clear,
    Clip,      // dst; hasSrc false: no clip
    FillRect,  // dst
    Geometry,  // vertices [first, first + count), indices [ifirst, ifirst + icount)
    TexColor,  // tex, a[0..2]
    TexAlpha,  // tex, a[0]
    TexBlend,  // tex, a[0]
    TexScale,  // tex, a[0]
    Copy,      // tex, src (if hasSrc), dst (if hasDst)
    CopyEx,    // as Copy, angle, centre (if hasCentre), flip
    CopyExF,   // tex, src, fdst, angle, fcentre, flip
    Flush,
    // Drawn by the engine into the target surface itself, with SDL's pixels (SurfaceFill.h): a
    // blended or opaque rectangle cut to the clip, or the whole target. Colour a[0..3], dst.
    DirectBlend,
    DirectFill,
    DirectClear,
    // The end of a frame, in a recording of many (FrameRecorder's NextFrame).
    EndFrame,
};

struct Call {
    Op op{};
    int tex = -1;
    int a[4]{};
    bool hasSrc = false, hasDst = false, hasCentre = false;
    SDL_Rect src{}, dst{};
    SDL_FRect fdst{};
    SDL_Point centre{};
    SDL_FPoint fcentre{};
    double angle = 0;
    int flip = 0;
    std::uint32_t first = 0, count = 0, ifirst = 0, icount = 0;
};

struct Texture {
    int w = 0, h = 0, blend = 0, scale = 0;
    std::uint8_t mod[4]{255, 255, 255, 255};
    std::vector<std::uint32_t> pixels;
};

struct Recording {
    int width = 0, height = 0;
    std::vector<Texture> textures;
    std::vector<Call> calls;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

namespace detail {
template <class T>
void Put(std::FILE* f, const T& v) {
    std::fwrite(&v, sizeof v, 1, f);
}
template <class T>
void PutAll(std::FILE* f, const std::vector<T>& v) {
    Put(f, std::uint64_t(v.size()));
    if (!v.empty()) std::fwrite(v.data(), sizeof(T), v.size(), f);
}
template <class T>
void Get(std::FILE* f, T& v) {
    if (std::fread(&v, sizeof v, 1, f) != 1) throw std::runtime_error("recording cut short");
}
template <class T>
void GetAll(std::FILE* f, std::vector<T>& v) {
    std::uint64_t n = 0;
    Get(f, n);
    v.resize(n);
    if (n && std::fread(v.data(), sizeof(T), n, f) != n)
        throw std::runtime_error("recording cut short");
}
struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
}  // namespace detail

inline void Save(const Recording& r, const std::string& path) {
    std::unique_ptr<std::FILE, detail::Close> f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot write " + path);
    std::fwrite("LDCALLS1", 8, 1, f.get());
    detail::Put(f.get(), r.width);
    detail::Put(f.get(), r.height);
    detail::Put(f.get(), std::uint64_t(r.textures.size()));
    for (const Texture& t : r.textures) {
        detail::Put(f.get(), t.w);
        detail::Put(f.get(), t.h);
        detail::Put(f.get(), t.blend);
        detail::Put(f.get(), t.scale);
        detail::Put(f.get(), t.mod);
        detail::PutAll(f.get(), t.pixels);
    }
    detail::PutAll(f.get(), r.calls);
    detail::PutAll(f.get(), r.vertices);
    detail::PutAll(f.get(), r.indices);
}

inline Recording Load(const std::string& path) {
    std::unique_ptr<std::FILE, detail::Close> f(std::fopen(path.c_str(), "rb"));
    if (!f) throw std::runtime_error("cannot read " + path);
    char magic[8];
    if (std::fread(magic, 8, 1, f.get()) != 1 || std::memcmp(magic, "LDCALLS1", 8) != 0)
        throw std::runtime_error(path + " is not a recorded frame");
    Recording r;
    detail::Get(f.get(), r.width);
    detail::Get(f.get(), r.height);
    std::uint64_t n = 0;
    detail::Get(f.get(), n);
    r.textures.resize(n);
    for (Texture& t : r.textures) {
        detail::Get(f.get(), t.w);
        detail::Get(f.get(), t.h);
        detail::Get(f.get(), t.blend);
        detail::Get(f.get(), t.scale);
        detail::Get(f.get(), t.mod);
        detail::GetAll(f.get(), t.pixels);
    }
    detail::GetAll(f.get(), r.calls);
    detail::GetAll(f.get(), r.vertices);
    detail::GetAll(f.get(), r.indices);
    return r;
}

// Pixels a recording writes: each fill, clear and copy its rectangle (cut to the clip in force,
// a clear the whole target), each triangle its area. Divided by the target's pixels, the
// frame's overdraw: 1 is every pixel written once.
inline double PixelsWritten(const Recording& rec) {
    const SDL_Rect all{0, 0, rec.width, rec.height};
    SDL_Rect clip = all;
    const auto cut = [&](const SDL_Rect& r) {
        SDL_Rect seen;
        return SDL_IntersectRect(&r, &clip, &seen) ? double(seen.w) * double(seen.h) : 0.0;
    };
    double n = 0;
    for (const Call& c : rec.calls) {
        switch (c.op) {
            case Op::Clip:
                clip = c.hasSrc ? c.dst : all;
                break;
            case Op::Clear:
            case Op::DirectClear:
                n += double(rec.width) * double(rec.height);
                break;
            case Op::FillRect:
            case Op::DirectBlend:
            case Op::DirectFill:
                n += cut(c.dst);
                break;
            case Op::Copy:
            case Op::CopyEx:
                n += c.hasDst ? cut(c.dst) : cut(all);
                break;
            case Op::CopyExF:
                n += c.hasDst ? double(c.fdst.w) * double(c.fdst.h) : cut(all);
                break;
            case Op::Geometry:
                for (std::uint32_t i = 0; i + 2 < c.icount; i += 3) {
                    const int* t = rec.indices.data() + c.ifirst + i;
                    const SDL_FPoint a = rec.vertices[c.first + std::uint32_t(t[0])].position;
                    const SDL_FPoint b = rec.vertices[c.first + std::uint32_t(t[1])].position;
                    const SDL_FPoint d = rec.vertices[c.first + std::uint32_t(t[2])].position;
                    n += 0.5 *
                         std::abs(double((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)));
                }
                break;
            default:
                break;
        }
    }
    return n;
}

inline double Overdraw(const Recording& rec) {
    return PixelsWritten(rec) / (double(rec.width) * double(rec.height));
}

// The SDL functions the replay calls, through pointers: a program that also records (and so
// wraps these names) still replays straight into SDL.
struct Sdl {
    decltype(&SDL_SetRenderDrawBlendMode) drawBlend;
    decltype(&SDL_SetRenderDrawColor) drawColor;
    decltype(&SDL_RenderClear) clear;
    decltype(&SDL_RenderSetClipRect) clip;
    decltype(&SDL_RenderFillRect) fillRect;
    decltype(&SDL_RenderGeometry) geometry;
    decltype(&SDL_SetTextureColorMod) texColor;
    decltype(&SDL_SetTextureAlphaMod) texAlpha;
    decltype(&SDL_SetTextureBlendMode) texBlend;
    decltype(&SDL_SetTextureScaleMode) texScale;
    decltype(&SDL_RenderCopy) copy;
    decltype(&SDL_RenderCopyEx) copyEx;
    decltype(&SDL_RenderCopyExF) copyExF;
    decltype(&SDL_RenderFlush) flush;
    decltype(&SDL_CreateTexture) createTexture;
    decltype(&SDL_UpdateTexture) updateTexture;
    decltype(&SDL_DestroyTexture) destroyTexture;

    static Sdl Direct() {
        return {&SDL_SetRenderDrawBlendMode, &SDL_SetRenderDrawColor, &SDL_RenderClear,
                &SDL_RenderSetClipRect,      &SDL_RenderFillRect,     &SDL_RenderGeometry,
                &SDL_SetTextureColorMod,     &SDL_SetTextureAlphaMod, &SDL_SetTextureBlendMode,
                &SDL_SetTextureScaleMode,    &SDL_RenderCopy,         &SDL_RenderCopyEx,
                &SDL_RenderCopyExF,          &SDL_RenderFlush,        &SDL_CreateTexture,
                &SDL_UpdateTexture,          &SDL_DestroyTexture};
    }
};

// Replays a recording on a renderer: its textures are made once, then each Frame issues the
// recorded calls, nothing else.
class Replay {
public:
    // `target`: the surface a software renderer draws into, for the rectangles the engine
    // wrote itself; null draws those with SDL's fill.
    Replay(const Recording& r, SDL_Renderer* renderer, Sdl sdl = Sdl::Direct(),
           SDL_Surface* target = nullptr)
        : rec_(r),
          renderer_(renderer),
          sdl_(sdl),
          target_(platform::surface_fill::Writable(target) ? target : nullptr) {
        for (const Texture& t : r.textures) {
            SDL_Texture* tex = sdl_.createTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_STATIC, t.w, t.h);
            if (!tex) throw std::runtime_error(SDL_GetError());
            sdl_.updateTexture(tex, nullptr, t.pixels.data(), t.w * 4);
            sdl_.texBlend(tex, SDL_BlendMode(t.blend));
            sdl_.texScale(tex, SDL_ScaleMode(t.scale));
            sdl_.texColor(tex, t.mod[0], t.mod[1], t.mod[2]);
            sdl_.texAlpha(tex, t.mod[3]);
            textures_.push_back(tex);
        }
    }
    // Draws from the very textures the recorded program made, on its own renderer and target
    // (`textures` by the recording's texture ids): nothing but the calls differs from the
    // program's own frame, neither the memory drawn from nor the memory drawn into.
    Replay(const Recording& r, SDL_Renderer* renderer, Sdl sdl, SDL_Surface* target,
           std::vector<SDL_Texture*> textures)
        : rec_(r),
          renderer_(renderer),
          sdl_(sdl),
          target_(platform::surface_fill::Writable(target) ? target : nullptr),
          textures_(std::move(textures)),
          owned_(false) {
        if (textures_.size() != r.textures.size())
            throw std::runtime_error("a texture for each of the recording's");
    }
    ~Replay() {
        if (owned_)
            for (SDL_Texture* t : textures_) sdl_.destroyTexture(t);
    }
    Replay(const Replay&) = delete;
    Replay& operator=(const Replay&) = delete;

    void Frame() { Play(0, rec_.calls.size()); }

    // A recording of many frames: how many, and the calls of frame `i` alone (false when that
    // frame drew nothing: its picture was kept on screen).
    std::size_t Frames() {
        Split();
        return ends_.size();
    }
    bool Frame(std::size_t i) {
        Split();
        const std::size_t from = i == 0 ? 0 : ends_[i - 1] + 1, to = ends_[i];
        Play(from, to);
        return to > from;
    }

private:
    void Split() {
        if (!ends_.empty()) return;
        for (std::size_t i = 0; i < rec_.calls.size(); ++i)
            if (rec_.calls[i].op == Op::EndFrame) ends_.push_back(i);
    }

    void Play(std::size_t from, std::size_t to) {
        SDL_Renderer* r = renderer_;
        for (std::size_t i = from; i < to; ++i) {
            const Call& c = rec_.calls[i];
            SDL_Texture* t = c.tex >= 0 ? textures_[std::size_t(c.tex)] : nullptr;
            const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
            const SDL_Rect* dst = c.hasDst ? &c.dst : nullptr;
            switch (c.op) {
                case Op::DrawBlend:
                    sdl_.drawBlend(r, SDL_BlendMode(c.a[0]));
                    break;
                case Op::DrawColor:
                    sdl_.drawColor(r, Uint8(c.a[0]), Uint8(c.a[1]), Uint8(c.a[2]), Uint8(c.a[3]));
                    break;
                case Op::Clear:
                    sdl_.clear(r);
                    break;
                case Op::Clip:
                    sdl_.clip(r, c.hasSrc ? &c.dst : nullptr);
                    clipped_ = c.hasSrc;
                    clip_ = c.dst;
                    break;
                case Op::FillRect:
                    sdl_.fillRect(r, &c.dst);
                    break;
                case Op::Geometry:
                    sdl_.geometry(r, nullptr, rec_.vertices.data() + c.first, int(c.count),
                                  c.icount ? rec_.indices.data() + c.ifirst : nullptr,
                                  int(c.icount));
                    break;
                case Op::TexColor:
                    sdl_.texColor(t, Uint8(c.a[0]), Uint8(c.a[1]), Uint8(c.a[2]));
                    break;
                case Op::TexAlpha:
                    sdl_.texAlpha(t, Uint8(c.a[0]));
                    break;
                case Op::TexBlend:
                    sdl_.texBlend(t, SDL_BlendMode(c.a[0]));
                    break;
                case Op::TexScale:
                    sdl_.texScale(t, SDL_ScaleMode(c.a[0]));
                    break;
                case Op::Copy:
                    sdl_.copy(r, t, src, dst);
                    break;
                case Op::CopyEx:
                    sdl_.copyEx(r, t, src, dst, c.angle, c.hasCentre ? &c.centre : nullptr,
                                SDL_RendererFlip(c.flip));
                    break;
                case Op::CopyExF:
                    sdl_.copyExF(r, t, src, c.hasDst ? &c.fdst : nullptr, c.angle,
                                 c.hasCentre ? &c.fcentre : nullptr, SDL_RendererFlip(c.flip));
                    break;
                case Op::Flush:
                    sdl_.flush(r);
                    break;
                case Op::DirectBlend:
                case Op::DirectFill:
                case Op::DirectClear:
                    Direct(c);
                    break;
                case Op::EndFrame:
                    break;
            }
        }
    }

    void Direct(const Call& c) {
        const SDL_Color k{Uint8(c.a[0]), Uint8(c.a[1]), Uint8(c.a[2]), Uint8(c.a[3])};
        if (!target_) {
            sdl_.drawBlend(renderer_,
                           c.op == Op::DirectBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            sdl_.drawColor(renderer_, k.r, k.g, k.b, k.a);
            if (c.op == Op::DirectClear)
                sdl_.clear(renderer_);
            else
                sdl_.fillRect(renderer_, &c.dst);
            return;
        }
        const SDL_Rect all{0, 0, target_->w, target_->h};
        SDL_Rect r = all;
        if (c.op != Op::DirectClear && !SDL_IntersectRect(&c.dst, clipped_ ? &clip_ : &all, &r))
            return;
        sdl_.flush(renderer_);  // what SDL has queued lies below
        if (c.op == Op::DirectBlend)
            platform::surface_fill::BlendRows(target_, r, k);
        else
            platform::surface_fill::FillRows(target_, r,
                                             SDL_MapRGBA(target_->format, k.r, k.g, k.b, k.a));
    }

    const Recording& rec_;
    SDL_Renderer* renderer_;
    Sdl sdl_;
    SDL_Surface* target_;
    bool clipped_ = false;
    SDL_Rect clip_{};
    std::vector<SDL_Texture*> textures_;
    bool owned_ = true;
    std::vector<std::size_t> ends_;  // where each frame's EndFrame is
};

}  // namespace calllog
