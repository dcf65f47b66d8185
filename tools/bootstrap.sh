#!/usr/bin/env bash
# Shared set-up for ./play.sh and ./test.sh: make sure the Debian packages are
# there, then configure and build into the given folder.  Quick when nothing changed.
set -euo pipefail

GH_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
GH_PACKAGES=(build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libopenal-dev libsndfile1-dev
  libssl-dev libpugixml-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev appstream desktop-file-utils)

gh_install_packages() {
  local missing=()
  for p in "${GH_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Grimhollow needs these packages first:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
}

# gh_build BUILD_DIR [extra cmake args...] [-- targets...]
gh_build() {
  local dir="$1"; shift
  local args=() targets=()
  while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
    args+=("$1"); shift
  done
  if [ ! -f "$dir/CMakeCache.txt" ] || [ ${#args[@]} -gt 0 ]; then
    cmake -S "$GH_ROOT" -B "$dir" "${args[@]}" >/dev/null
  fi
  local jobs; jobs="$(nproc 2>/dev/null || echo 2)"
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" -j "$jobs" --target "${targets[@]}"
  else
    cmake --build "$dir" -j "$jobs"
  fi
}
