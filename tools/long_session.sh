#!/usr/bin/env bash
# A long windowed session in minutes: the game's simulated player plays descent
# after descent in a real window on a virtual X display (Xvfb, the software GL
# driver), every frame drawn and presented; the game logs its memory after each
# floor (RSS, PSS, malloc's heap, pictures cached, device textures). This prints
# those figures at floors 1, 5, 10, 20, 40, ... and the growth per floor after
# the first floors, overall and over the session's second half.
#
# Usage: tools/long_session.sh [-d DESCENTS] [-s SEED] [-f FRAME_SECONDS] [-w] [-b BUILD_DIR] [-k LOG_COPY]
#   -d  descents to play (default 40, about 70 floors: an hour's worth of play)
#   -s  seed of the game and of the simulated player (default 1)
#   -f  game seconds per drawn frame (default 0.1; 0.0166 draws every frame a player sees)
#   -w  headless instead of a window (no Xvfb needed), to compare
#   -b  build folder holding grimhollow (default: build next to tools/)
#   -k  keep the game's log there
# Exit status: 0 when the session ran through, 1 when it did not.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
descents=40 seed=1 step=0.1 headless=0 build="$root/build" keep=""
while getopts "d:s:f:wb:k:" opt; do
  case "$opt" in
    d) descents="$OPTARG" ;;
    s) seed="$OPTARG" ;;
    f) step="$OPTARG" ;;
    w) headless=1 ;;
    b) build="$OPTARG" ;;
    k) keep="$OPTARG" ;;
    *) sed -n 2,17p "$0" >&2; exit 2 ;;
  esac
done
game="$build/grimhollow"
[ -x "$game" ] || { echo "no game at $game (build the grimhollow target first)" >&2; exit 1; }
scratch="$(mktemp -d)"
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
args=(--data-dir "$scratch/data" --seed "$seed" --autoplay "$descents" --autoplay-step "$step")
if [ "$headless" = 1 ]; then
  export SDL_VIDEODRIVER=dummy
  args=(--headless "${args[@]}")
else
  for tool in Xvfb; do
    command -v "$tool" >/dev/null || { echo "needs $tool (Debian package xvfb)" >&2; exit 1; }
  done
  # Xvfb picks a free display number itself and writes it to the pipe.
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  read -r -t 10 number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$number"
  unset SDL_VIDEODRIVER
fi

start="$(date +%s)"
status=0
"$game" "${args[@]}" || status=$?
seconds=$(( $(date +%s) - start ))
log="$scratch/data/grimhollow.log"
[ -n "$keep" ] && cp "$log" "$keep"
[ "$status" = 0 ] || { echo "the game ended with status $status" >&2; tail -n 20 "$log" >&2; exit 1; }

grep -o 'Renderer .*' "$log" | head -n1 || true
grep -o 'Long session - done.*' "$log" || { echo "the session did not finish" >&2; tail -n 20 "$log" >&2; exit 1; }
echo "wall time ${seconds} s"
grep 'Long session - floor ' "$log" | awk -v settle=5 '
  function field(name,   i, kv) {
    for (i = 1; i <= NF; ++i) { split($i, kv, "="); if (kv[1] == name) return kv[2] + 0 }
    return -1
  }
  {
    n = field("floors"); floors = n
    rss[n] = field("rss_kib"); pss[n] = field("pss_kib"); anon[n] = field("anon_kib"); heap[n] = field("heap_used_kib")
    free_[n] = field("heap_free_kib"); pics[n] = field("cached_pictures"); dev[n] = field("device_kib")
    devn[n] = field("device_textures"); text[n] = field("text_rasters"); frames[n] = field("frames")
  }
  function row(n) {
    printf "%6d %8d %9.1f %9.1f %9.1f %9.1f %9.1f %8d %7d %9.1f %7d\n", n, frames[n], rss[n] / 1024, pss[n] / 1024,
           anon[n] / 1024, heap[n] / 1024, free_[n] / 1024, pics[n], devn[n], dev[n] / 1024, text[n]
  }
  function slope(a, b) { return b > a ? (rss[b] - rss[a]) / (b - a) : 0 }
  END {
    if (floors < 1) { print "no floor was sampled"; exit 1 }
    printf "%6s %8s %9s %9s %9s %9s %9s %8s %7s %9s %7s\n", "floor", "frames", "RSS MiB", "PSS MiB", "anon MiB", "heap MiB",
           "free MiB", "pictures", "devtex", "dev MiB", "rasters"
    for (n = 1; n <= floors; n = (n < 5 ? 5 : n * 2)) { row(n); last = n }
    if (last != floors) row(floors)
    first = floors > settle ? settle : 1
    half = int((first + floors) / 2)
    printf "RSS growth per floor after floor %d: %.1f KiB (floors %d-%d: %.1f KiB; peak %.1f MiB)\n", first,
           slope(first, floors), half, floors, slope(half, floors), peak() / 1024
  }
  function peak(   n, p) { p = 0; for (n in rss) if (rss[n] > p) p = rss[n]; return p }
'
