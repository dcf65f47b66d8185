#include <csignal>
#include <iostream>

#include "app/GrimhollowApp.h"

int main(int argc, char** argv) {
  // A file-size limit then fails a write like a full disk does (the save and
  // the log already survive that) instead of ending the game on the spot.
  std::signal(SIGXFSZ, SIG_IGN);
  return GrimhollowApp::Run(argc, argv, std::cout, std::cerr);
}
