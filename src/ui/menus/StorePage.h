#pragma once
// The game's page in the store, opened by "Rate the game" and the guide's review
// button. The address is a build setting (GH_STORE_URL); it goes through the
// engine's URL opener, which accepts web addresses only and never a shell.

#include <string>

namespace store_page {
std::string Address();
// Opens the address; where no browser can be started it logs and returns false.
bool Open();
}  // namespace store_page
