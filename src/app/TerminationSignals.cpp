/*
 * Turns SIGTERM and SIGHUP into a save and a quit on the frame thread. The handler stores the
 * signal number in gSignal; SaveAndQuitIfAsked picks it up, clears it and acts.
 */
#include "app/TerminationSignals.h"

#include <csignal>
#include <exception>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "state/Persistent.h"

namespace {

volatile std::sig_atomic_t gSignal = 0;

struct sigaction gPreviousTerm {};
struct sigaction gPreviousHup {};
bool gInstalled = false;

extern "C" void OnTerminationSignal(int signalNumber) { gSignal = signalNumber; }

}  // namespace

void TerminationSignals::Install() {
  gSignal = 0;
  // A second installation would record our own handler as the previous one, and Uninstall could
  // then not restore the original.
  if (gInstalled) return;
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, &gPreviousTerm);
  sigaction(SIGHUP, &action, &gPreviousHup);
  gInstalled = true;
}

void TerminationSignals::Uninstall() {
  if (!gInstalled) return;
  sigaction(SIGTERM, &gPreviousTerm, nullptr);
  sigaction(SIGHUP, &gPreviousHup, nullptr);
  gInstalled = false;
  gSignal = 0;
}

bool TerminationSignals::Pending() { return gSignal != 0; }

void TerminationSignals::Notify(int signalNumber) { OnTerminationSignal(signalNumber); }

bool TerminationSignals::SaveAndQuitIfAsked() {
  const int signalNumber = gSignal;
  if (signalNumber == 0) return false;
  // Cleared before the save, so a signal arriving during it stays pending for the next call.
  gSignal = 0;
  eng::Log::Info("Signal " + std::to_string(signalNumber) + ": saving and quitting");
  if (Persistent* persistent = Persistent::Instance()) {
    // A failed save is logged and does not stop the quit.
    try {
      persistent->SavePlayerData();
    } catch (const std::exception& error) {
      eng::Log::Error(std::string("Saving before quitting failed: ") + error.what());
    }
  }
  eng::App::Quit();
  return true;
}
