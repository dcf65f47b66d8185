#pragma once
// Shared by the fuzz targets: quiet logs, and a failure that libFuzzer
// reports as a crash with the input that caused it.

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace fuzz {

inline void Quiet() {
  static const bool once = [] {
    eng::Log::SetStderr(false);
    return true;
  }();
  (void)once;
}

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace fuzz
