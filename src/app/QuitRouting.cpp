/*
 * Routes close requests to the quit question in windowed runs only, and polls for termination
 * signals before every tick either way.
 */
#include "app/QuitRouting.h"

#include "app/TerminationSignals.h"
#include "engine/ui/GameLoop.h"
#include "ui/menus/SettingsPopup.h"

eng::Subscription QuitRouting::Wire(eng::GameLoop& loop, bool windowed) {
  if (windowed) loop.SetCloseHandler([] { SettingsPopup::AskToQuit(); });
  TerminationSignals::Install();
  return eng::Subscription::To(loop.BeforeTick, [](float) { TerminationSignals::SaveAndQuitIfAsked(); });
}
