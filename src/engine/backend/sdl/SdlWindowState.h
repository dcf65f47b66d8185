#pragma once

#include <string>

#include "engine/ui/WindowPlacement.h"

struct SDL_Window;
union SDL_Event;

namespace eng {

// The game window's size, place and fullscreen state: opened where
// WindowPlacement says, followed while the player moves and resizes it, and
// written to the preference store when it closes or goes fullscreen.
class SdlWindowState {
public:
    // Creates the window (nullptr on failure, reason in SDL_GetError). With
    // `remember` false the preference store is neither read nor written.
    SDL_Window* Create(const std::string& title, bool remember);

    // Follows moves, resizes, minimising and restoring. Call for every window event.
    void Track(const SDL_Event& event);
    void ToggleFullscreen();
    bool Fullscreen() const { return state_.fullscreen; }
    // False while minimised or hidden.
    bool Visible() const { return visible_; }
    // Writes the state to the preference store (when remembering).
    void Save() const;

private:
    void ReadWindowedRect();

    SDL_Window* window_ = nullptr;
    WindowPlacement::State state_;
    bool remember_ = false;
    bool visible_ = true;
};

}  // namespace eng
