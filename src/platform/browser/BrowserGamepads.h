#pragma once
// The page's game controllers through the browser's Gamepad API (emscripten's html5 sampling).
#include <vector>

#include "platform/web/PageGamepads.h"

namespace platform {

// The controllers connected now, as the browser last saw them; none where the page has no
// Gamepad API.
std::vector<PadSample> SamplePageGamepads();

}  // namespace platform
