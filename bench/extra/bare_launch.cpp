// The bare launch: what any SDL2 game must do before its first frame shows, with nothing of
// the engine and no font library: SDL's video, a 540 x 960 window and its renderer, a clear and
// a rectangle, one present. bench_launch times it against the game's own launch
// (bare_launch_font also sets a line of text with SDL_ttf, for a second row).
#include <SDL.h>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                     960, SDL_WINDOW_SHOWN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 11, 15, 42, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
    const SDL_Rect box{40, 40, 200, 48};
    SDL_RenderFillRect(r, &box);
    SDL_RenderPresent(r);
    return 0;
}
