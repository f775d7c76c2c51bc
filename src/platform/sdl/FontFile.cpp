/*
 * Turns the build's LD_FONT_FILE setting into one string, made on first use.
 */
#include "platform/sdl/FontFile.h"

namespace platform {

const std::string& DefaultFontFile() {
    static const std::string path = LD_FONT_FILE;
    return path;
}

}  // namespace platform
