// A large 1:1 copy of a software texture onto a software target, cut into bands of
// rows blitted side by side. Each band is SDL's own blit of that very texture
// (the one SDL_RenderCopy makes on the software renderer), so every pixel comes
// out as it would from one call; only the rows are shared out. The title's light
// shade blended over the whole target held the first frame back by milliseconds.
#pragma once

#include <SDL.h>

namespace eng {

// Copies `texture` (a streaming texture of the software `renderer` drawing into
// `target`) whole to `dst`, writing only inside `clip`, with the blend mode and
// colour and alpha mods given, after the renderer's queued commands. Returns false,
// having written nothing, when the texture cannot be read or the copy is too small
// to be worth sharing out; the caller then draws it as ever.
bool BlitInBands(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect& clip,
                 SDL_BlendMode blend, SDL_Color mod, SDL_Surface* target);

}  // namespace eng
