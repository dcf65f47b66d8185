#pragma once
// How the running game ends from outside: the window's close button asks the
// settings' quit question (which saves first), and a termination signal saves
// and quits without asking. Without a window, closing quits at once as before.

#include "engine/core/Event.h"

namespace eng {
class GameLoop;
}

class QuitRouting {
 public:
  // Installs the signal handlers and hooks both into the loop; the handlers stay
  // until TerminationSignals::Uninstall. Keep the returned subscription for the run.
  [[nodiscard]] static eng::Subscription Wire(eng::GameLoop& loop, bool windowed);
};
