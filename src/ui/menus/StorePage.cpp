/*
 * Opens the build's store address in a browser; success and failure each leave a log line, and the
 * caller learns the outcome from the returned bool.
 */
#include "ui/menus/StorePage.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace store_page {

std::string Address() { return GH_STORE_URL; }

bool Open() {
  const std::string address = Address();
  if (eng::App::OpenUrl(address)) {
    eng::Log::Info("Opened the store page " + address);
    return true;
  }
  eng::Log::Warning("Could not open the store page " + address + " (no browser here?)");
  return false;
}

}  // namespace store_page
