// The bare launch with a font library: as bare_launch, with SDL_ttf (and with it HarfBuzz,
// GLib, Graphite) opening the game's font and setting a line of text before the one present.
// The game sets its text with FreeType alone; bench_launch gives this as a second row.
#include <SDL.h>
#include <SDL_ttf.h>

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                     960, SDL_WINDOW_SHOWN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    if (!r || TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont(LD_FONT_FILE, 48);
    if (!font) return 1;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, "Lane Dash", SDL_Color{255, 255, 255, 255});
    SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
    SDL_SetRenderDrawColor(r, 11, 15, 42, 255);
    SDL_RenderClear(r);
    if (t) {
        const SDL_Rect dst{40, 40, s->w, s->h};
        SDL_RenderCopy(r, t, nullptr, &dst);
    }
    SDL_RenderPresent(r);
    return 0;
}
