#!/usr/bin/env bash
# Measures the installed game under a virtual X display (Xvfb):
#  - start-up of the installed program to its first windowed frame;
#  - CPU of the windowed game for 10 s shown on the title, then 10 s hidden
#    (unmapped, as a minimised window is; Xvfb has no window manager to iconify).
# Usage: tools/measure_desktop.sh [BUILD_DIR]   (needs xvfb and xdotool)
set -euo pipefail
build="${1:-$(cd "$(dirname "$0")/.." && pwd)/build}"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian packages xvfb, xdotool)" >&2; exit 1; }
done
scratch="$(mktemp -d)"
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$scratch/usr" >/dev/null
# Xvfb picks a free display number itself and writes it to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <&3 || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

ticks="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start_ns="$(date +%s%N)"
"$scratch/usr/bin/grimhollow" --data-dir "$scratch/data" &
game=$!
until grep -q "First frame shown" "$scratch/data/grimhollow.log" 2>/dev/null; do
  kill -0 "$game" 2>/dev/null || { echo "the game ended early" >&2; cat "$scratch/data/grimhollow.log" >&2; exit 1; }
  sleep 0.005
done
end_ns="$(date +%s%N)"
echo "start-up to the first windowed frame: $(( (end_ns - start_ns) / 1000000 )) ms (log: $(grep -o 'First frame shown [0-9]* ms' "$scratch/data/grimhollow.log"))"

sleep 3  # the title's entrance animations settle
window="$(xdotool search --sync --name '^Grimhollow$' | head -n1)"
measure() {
  local before after
  before="$(cpu_ticks "$game")"
  sleep 10
  after="$(cpu_ticks "$game")"
  awk -v t="$((after - before))" -v hz="$ticks" 'BEGIN { printf "%.2f %% of one core", 100 * t / hz / 10 }'
}
echo "shown on the title, 10 s: $(measure)"
xdotool windowunmap "$window"
sleep 1
echo "hidden, 10 s: $(measure)"
grep -c "went to the background" "$scratch/data/grimhollow.log" >/dev/null && echo "(the game logged going to the background)"
xdotool windowmap "$window"
sleep 1
kill "$game"; wait "$game" 2>/dev/null || true
game=
