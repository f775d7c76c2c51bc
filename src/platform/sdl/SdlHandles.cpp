/*
 * Helpers over raw SDL calls: telling the software renderer apart, preparing a texture with a
 * one-pixel copy, and starting a subsystem or throwing.
 */
#include "platform/sdl/SdlHandles.h"

namespace platform {

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void TieToTarget(SDL_Renderer* renderer, SDL_Texture* texture, bool tinted, bool translucent,
                 bool stretched) {
    // Any value below 255 counts as modulated, so 0 stands for every tint. The modulation stays
    // set afterwards; later draws must set their own.
    const Uint8 rgb = tinted ? 0 : 255;
    SDL_SetTextureColorMod(texture, rgb, rgb, rgb);
    SDL_SetTextureAlphaMod(texture, translucent ? 0 : 255);
    // Inside the clip, or SDL skips the copy before it ties anything.
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer, &clip);
    const SDL_Rect src{0, 0, 1, 1};
    const SDL_Rect dst{clip.x, clip.y, stretched ? 2 : 1, stretched ? 2 : 1};
    SDL_RenderCopy(renderer, texture, &src, &dst);
}

SdlSubsystem::SdlSubsystem(Uint32 flags) : flags_(flags) {
    // A throw here skips the destructor, so a failed start is not matched by a quit.
    if (SDL_InitSubSystem(flags) != 0) throw SdlError("cannot start SDL");
}

}  // namespace platform
