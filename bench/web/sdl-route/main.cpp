// The SDL route, for measurement only: the desktop backend (SDL window and renderer, SDL_mixer)
// compiled to the browser against SDL2, SDL2_ttf, SDL2_mixer and freetype built from Debian's
// sources (build.sh). It reports its frames to the page as the shipped web build does, so
// bench/web/bench.mjs measures both the same way.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <memory>

#include "app/GameRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/purchasing/Reachability.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderPass.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlRenderer.h"

// The web build's own reachability lives in its browser backend, which this route leaves out.
platform::NetworkReachability platform::SystemReachability() {
    return NetworkReachability::ReachableViaLocalAreaNetwork;
}

// The same figures the shipped build's page keeps (web/lanedash.js).
// clang-format off
EM_JS(void, ld_hook_install, (), {
    window['laneDash'] = {'frames': [], 'frameCount': 0, 'firstFrameAt': 0};
});
EM_JS(void, ld_hook_frame, (double work), {
    const hook = window['laneDash'];
    if (hook['frameCount']++ === 0) {
        hook['firstFrameAt'] = performance.now();
        const loading = document.getElementById('loading');
        if (loading) loading.remove();
    }
    hook['frames'].push(work);
});
// clang-format on

namespace {

struct Route {
    platform::Engine engine;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<platform::SdlRenderer> draw;
    platform::EventTranslator events;
    platform::DrawList list;
    double last = -1;
    int frames = 0;

    static platform::EngineOptions Options() {
        platform::EngineOptions o;
        o.contentDir = "/content";
        o.headless = false;
        o.registerGame = game::RegisterGameComponents;
        return o;
    }
    Route() : engine(Options()) {}
};

std::unique_ptr<Route> route;

void Frame() {
    Route& r = *route;
    const double start = emscripten_get_now();
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(r.renderer, &ow, &oh);
    SDL_GetWindowSize(r.window, &ww, &wh);
    const auto viewport = platform::Viewport::Fit(ow, oh, ww, wh);
    platform::WindowSignals signals;
    for (SDL_Event e; SDL_PollEvent(&e);)
        r.events.Translate(e, viewport, r.engine.world().input(), signals);
    const double dt = r.last < 0 ? 1.0 / 60 : (start - r.last) / 1000.0;
    r.last = start;
    r.engine.world().Frame(dt);
    platform::BuildDrawList(r.engine.world(), r.list);
    r.draw->Draw(r.list, viewport);
    SDL_RenderPresent(r.renderer);
    ld_hook_frame(emscripten_get_now() - start);
}

}  // namespace

int main() {
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    route = std::make_unique<Route>();
    route->window = SDL_CreateWindow("Lane Dash", 0, 0, 360, 640,
                                     SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
    route->renderer = SDL_CreateRenderer(route->window, -1, SDL_RENDERER_ACCELERATED);
    route->draw = std::make_unique<platform::SdlRenderer>(route->renderer, "/font.ttf");
    route->engine.Launch();
    ld_hook_install();
    emscripten_set_main_loop(Frame, 0, 0);
    return 0;
}
