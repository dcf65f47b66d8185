#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# With CI set (or --sanitize) it also builds and runs the suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, with warnings as errors.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/bootstrap.sh"
gh_install_packages

sanitize=0
[ -n "${CI:-}" ] && sanitize=1
for a in "$@"; do [ "$a" = "--sanitize" ] && sanitize=1; done
jobs="$(nproc 2>/dev/null || echo 2)"
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

werror=()
[ -n "${CI:-}" ] && werror=(-DGH_WERROR=ON)
gh_build "$GH_ROOT/build" "${werror[@]}"
ctest --test-dir "$GH_ROOT/build" --output-on-failure -j "$jobs"

if [ "$sanitize" -eq 1 ]; then
  gh_build "$GH_ROOT/build-asan" -DGH_SANITIZE=ON -DGH_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug "${werror[@]}"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$GH_ROOT/build-asan" --output-on-failure -j "$jobs"
fi
