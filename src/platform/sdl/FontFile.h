#pragma once
#include <string>

namespace platform {

// The font the game's text is set in, as found when the game was built.
const std::string& DefaultFontFile();

}  // namespace platform
