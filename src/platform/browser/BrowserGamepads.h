#pragma once
// The page's game controllers through the browser's Gamepad API (emscripten's html5 sampling).
#include <vector>

#include "platform/web/PageGamepads.h"

namespace platform {

// The controllers connected now, as the browser last saw them, into `out` (none where the page
// has no Gamepad API). Its entries are reused, so a frame with a controller takes no memory.
void SamplePageGamepads(std::vector<PadSample>& out);

}  // namespace platform
