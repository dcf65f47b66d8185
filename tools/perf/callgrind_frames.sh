#!/usr/bin/env bash
# Instructions per iteration of one benchmark, counted by callgrind (stable on a
# busy machine, unlike timings), and where a drawn frame spends them.
#
#   tools/perf/callgrind_frames.sh BENCH_BINARY BENCHMARK_REGEX [MIN_TIME] [TOP]
#
# The count covers only the timed loop of the benchmark's last run: callgrind
# zeroes its counters when the loop starts and dumps them when it ends. The list
# of the TOP hottest functions (self cost) comes from a second run that counts
# only inside HeadlessWorld::Frames, the set-up's frames included.
#
# To compare two builds, give both the same number of iterations: the drawn-frame
# benchmarks honour GH_BENCH_ITERATIONS (bench/FixedIterations.h), e.g.
#   GH_BENCH_ITERATIONS=120 tools/perf/callgrind_frames.sh old/grimhollow_bench BM_BusyFloorFrameDrawnHeadless/1
set -euo pipefail
bin=${1:?benchmark binary}
filter=${2:?benchmark name (a regex matching one benchmark)}
min_time=${3:-3}
top=${4:-0}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
valgrind --tool=callgrind --callgrind-out-file="$out/cg.%p" \
  --zero-before='benchmark::State::StartKeepRunning()' --dump-before='benchmark::State::FinishKeepRunning()' \
  "$bin" --benchmark_filter="$filter" --benchmark_min_time="$min_time" --benchmark_format=json \
  >"$out/result.json" 2>"$out/valgrind.log"
iterations=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["benchmarks"][-1]["iterations"])' "$out/result.json")
last=$(ls "$out"/cg.*.* | sort -t. -k3 -n | tail -1)
total=$(awk '/^totals:/ {print $2}' "$last")
echo "$filter: $iterations iterations, $((total / iterations)) instructions per iteration"
[ "$top" -gt 0 ] || exit 0
valgrind --tool=callgrind --callgrind-out-file="$out/frames.out" --collect-atstart=no \
  --toggle-collect='HeadlessWorld::Frames(int)' \
  "$bin" --benchmark_filter="$filter" --benchmark_min_time="$min_time" >/dev/null 2>"$out/valgrind2.log"
callgrind_annotate "$out/frames.out" 2>/dev/null | awk -v top="$top" '
  /file:function/ {go = 1; next}
  go && /^ *[0-9,]+ \(/ {print; if (++shown >= top) exit}' | cut -c1-160
