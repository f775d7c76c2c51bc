#pragma once
// Ownership of SDL resources: every handle the backend creates lives in one of these,
// so an early return or an exception never leaks a texture or leaves a library initialised.
#include <SDL.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {

struct SdlDeleter {
    void operator()(SDL_Window* p) const noexcept { SDL_DestroyWindow(p); }
    void operator()(SDL_Renderer* p) const noexcept { SDL_DestroyRenderer(p); }
    void operator()(SDL_Texture* p) const noexcept { SDL_DestroyTexture(p); }
    void operator()(SDL_Surface* p) const noexcept { SDL_FreeSurface(p); }
    void operator()(SDL_GameController* p) const noexcept { SDL_GameControllerClose(p); }
};

template <class T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// A failed SDL call, with SDL's own explanation appended.
class SdlError : public std::runtime_error {
public:
    explicit SdlError(const std::string& what) : std::runtime_error(what + ": " + SDL_GetError()) {}
};

// Whether `renderer` is SDL's software renderer (offscreen, screenshots, machines without a GPU).
bool IsSoftwareRenderer(SDL_Renderer* renderer);

// SDL's software renderer ties a texture to the surface it draws into at the texture's first
// copy, and again whenever the copy's kind changes (tinted or not, translucent or not,
// stretched or not), taking a little heap memory each time. Copying the texture's top-left
// pixel, which must be clear, in that kind ties it now, and leaves the picture as it was: a
// texture made before play is then used in play without reaching the heap.
void TieToTarget(SDL_Renderer* renderer, SDL_Texture* texture, bool tinted, bool translucent,
                 bool stretched);

// SDL subsystems are reference counted by SDL itself, so several owners (a window, the audio
// backend) can each hold their own.
class SdlSubsystem {
public:
    explicit SdlSubsystem(Uint32 flags);
    ~SdlSubsystem() { SDL_QuitSubSystem(flags_); }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

private:
    Uint32 flags_;
};

}  // namespace platform
