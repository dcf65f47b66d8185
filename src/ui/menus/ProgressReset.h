#pragma once
// The screen that starts the game over after "Erase all data" (the title's
// MainMenu implements it, registering itself while it lives), so the settings
// dialog reaches it without including the title screen.

class ProgressReset {
 public:
  virtual ~ProgressReset() = default;
  // Fresh player data, saved, and the screen showing it.
  virtual void ResetProgress() = 0;
};
