#pragma once
#include "platform/render/RgbaImage.h"

namespace platform {

// The window icon, drawn in code so the desktop build ships no image file: a bright rounded
// square crossed by two dashed lane lines, with a dot in the middle lane. Edges are smoothed by
// coverage so it reads at the 16- and 32-pixel sizes a desktop shrinks it to.
RgbaImage MakeWindowIcon(int size = 64);

}  // namespace platform
