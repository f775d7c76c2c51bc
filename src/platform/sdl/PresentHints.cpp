/*
 * Gives SDL default hints for render batching and, under X11, an unaccelerated window framebuffer.
 */
#include "platform/sdl/PresentHints.h"

#include <SDL.h>

#include <cstring>

namespace platform {

void SetPresentHints(const char* videoDriver) {
    // Default priority lets an environment variable win.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
    if (videoDriver && std::strcmp(videoDriver, "x11") == 0)
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace platform
