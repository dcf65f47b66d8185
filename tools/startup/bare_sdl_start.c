/* The yardstick for the game's start-up: a bare SDL2 program that does what the
 * headless game must do before its first frame, and nothing more. Video up, a
 * software renderer on a 540 x 960 surface (the headless target), one TTF label
 * drawn and presented, everything torn down. Built as a separate process so that
 * its library loading is counted as the game's is.
 *
 *   bare_sdl_start FONT.ttf
 */
#include <SDL.h>
#include <SDL_ttf.h>

#include <stdio.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: bare_sdl_start FONT.ttf\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        fprintf(stderr, "bare_sdl_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : NULL;
    TTF_Font* face = TTF_OpenFont(argv[1], 36);
    if (!renderer || !face) {
        fprintf(stderr, "bare_sdl_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Surface* text = TTF_RenderUTF8_Blended(face, "Grimhollow", (SDL_Color){255, 255, 255, 255});
    SDL_Texture* label = text ? SDL_CreateTextureFromSurface(renderer, text) : NULL;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (label) {
        SDL_Rect dst = {20, 20, text->w, text->h};
        SDL_RenderCopy(renderer, label, NULL, &dst);
    }
    SDL_RenderPresent(renderer);
    if (label) SDL_DestroyTexture(label);
    if (text) SDL_FreeSurface(text);
    TTF_CloseFont(face);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    TTF_Quit();
    SDL_Quit();
    return 0;
}
