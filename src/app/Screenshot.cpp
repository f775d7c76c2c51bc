/*
 * Builds a draw list from the world, renders it to a PNG of the given size and passes back the
 * renderer's error, or an empty string on success.
 */
#include "app/Screenshot.h"

#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/sdl/OffscreenRenderer.h"

namespace app {

std::string SaveScreenshot(platform::World& world, const std::string& path, int width, int height) {
    platform::DrawList list;
    platform::BuildDrawList(world, list);
    const platform::PngResult r = platform::RenderPng(list, width, height, path);
    return r ? std::string() : r.error;
}

}  // namespace app
