#pragma once

namespace eng {

// Installs the SDL_image PNG decoder into TextureStore and the SDL_ttf font loader
// into FontStore. Both platforms call it; tools that only measure text or load
// pictures may call it alone. Safe to call more than once.
void InstallSdlServices();

}  // namespace eng
