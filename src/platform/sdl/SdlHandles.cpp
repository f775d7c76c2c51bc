#include "platform/sdl/SdlHandles.h"

namespace platform {

SdlSubsystem::SdlSubsystem(Uint32 flags) : flags_(flags) {
    if (SDL_InitSubSystem(flags) != 0) throw SdlError("cannot start SDL");
}

}  // namespace platform
