#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# With CI set (or --sanitize) it also builds and runs the suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, with warnings as errors.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/bootstrap.sh"

sanitize=0
[ -n "${CI:-}" ] && sanitize=1
for a in "$@"; do [ "$a" = "--sanitize" ] && sanitize=1; done
# The sanitizer run is built with clang, which also brings libFuzzer.
[ "$sanitize" -eq 1 ] && GH_PACKAGES+=(clang libclang-rt-dev)
gh_install_packages
jobs="${GH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

werror=()
[ -n "${CI:-}" ] && werror=(-DGH_WERROR=ON)
# CI's time budget is for two cores: its optimised build leaves out debug information.
lean=()
[ -n "${CI:-}" ] && lean=(-DGH_DEBUG_INFO=OFF)
step_start=$SECONDS
gh_build "$GH_ROOT/build" "${werror[@]}" "${lean[@]}"
ctest --test-dir "$GH_ROOT/build" --output-on-failure -j "$jobs"
echo "build and suite: $((SECONDS - step_start)) s"

if [ "$sanitize" -eq 1 ]; then
  # ---- sanitizer build (clang when installed, so float-cast and integer
  # checks and the fuzz targets come with it) ----
  compiler=()
  fuzz=OFF
  if command -v clang++ >/dev/null 2>&1 && command -v clang >/dev/null 2>&1; then
    compiler=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
    fuzz=ON
  fi
  step_start=$SECONDS
  gh_build "$GH_ROOT/build-asan" -DGH_SANITIZE=ON -DGH_FUZZ="$fuzz" -DGH_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug \
    "${compiler[@]}" "${werror[@]}"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$GH_ROOT/build-asan" --output-on-failure -j "$jobs"
  echo "sanitizer build and suite: $((SECONDS - step_start)) s"
  # What the robustness tests did, from ctest's full log.
  grep -h "^monkey total\|^kill test:" "$GH_ROOT/build-asan/Testing/Temporary/LastTest.log" || true

  # ---- fuzzing: each target from its committed seed corpus, bounded in time ----
  if [ "$fuzz" = ON ]; then
    step_start=$SECONDS
    "$GH_ROOT/fuzz/run_fuzz.sh" "$GH_ROOT/build-asan" "${GH_FUZZ_SECONDS:-60}" "$jobs"
    echo "fuzzing: $((SECONDS - step_start)) s"
  else
    echo "clang is not installed: the fuzz targets under fuzz/ are skipped"
  fi
fi
