#pragma once

namespace eng {

struct PlatformEvent;

// Whether the game is in front of the player. A window that loses the keyboard
// or is minimised sends the game to the background, as a phone does with an
// app it hides: music and effects hold where they are and everything on game
// time (floor countdowns, fights' timers) stands still. Coming back lets both
// go on. Nothing is saved on the way.
class AppActivity {
public:
    AppActivity() = default;
    ~AppActivity();
    AppActivity(const AppActivity&) = delete;
    AppActivity& operator=(const AppActivity&) = delete;

    // Takes focus and visibility events; others are ignored. True when it was one.
    bool Handle(const PlatformEvent& event);

    bool Focused() const { return focused_; }
    bool Visible() const { return visible_; }
    bool InBackground() const { return paused_; }

private:
    void Apply();

    bool focused_ = true;
    bool visible_ = true;
    bool paused_ = false;
    float timeScale_ = 1.0f;  // the scale to give back when the game returns
};

}  // namespace eng
