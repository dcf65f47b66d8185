#pragma once
// A termination signal (SIGTERM, or SIGHUP when the session logs out) saves the
// game and quits without asking. The handler only raises a flag; the frame
// thread reads it before each frame (SaveAndQuitIfAsked), so no game code ever
// runs inside the signal handler.

class TerminationSignals {
 public:
  // Installs the handlers and clears the flag; Uninstall puts the previous ones back.
  static void Install();
  static void Uninstall();

  static bool Pending();
  // What the handler does (tests call it in place of sending a signal).
  static void Notify(int signalNumber);

  // On the frame thread: when a signal came, saves the game and asks the
  // application to quit. True when it did.
  static bool SaveAndQuitIfAsked();
};
