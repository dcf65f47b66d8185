#pragma once

// A controller's Start button (the "Menu" key) opens the settings, as the
// gear on screen does, when no dialog is open and the settings dialog exists.
class SettingsKey {
 public:
  // Listens from now on; calling it again changes nothing.
  static void Install();
  // What the key does; true when the settings dialog opened.
  static bool Press();
};
