#!/usr/bin/env bash
# Runs every fuzz target of a GH_FUZZ build for a bounded time from its seed
# corpus in fuzz/corpus/<name> (left unchanged: new inputs go to a scratch
# folder), as many at once as there are jobs. A crash, a failed check or a
# hang fails the run; the input that did it is kept in the scratch folder.
# Usage: fuzz/run_fuzz.sh BUILD_DIR [SECONDS_PER_TARGET] [JOBS]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
seconds="${2:-60}"
jobs="${3:-$(nproc 2>/dev/null || echo 2)}"
scratch="$build/fuzz-run"
rm -rf "$scratch"
mkdir -p "$scratch"

run_one() {
  local target="$1" name
  name="$(basename "$target")"
  name="${name#fuzz_}"
  mkdir -p "$scratch/$name/found" "$scratch/$name/artifacts"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$scratch/$name/artifacts/" \
      "$scratch/$name/found" "$root/fuzz/corpus/$name" >"$scratch/$name/log.txt" 2>&1
  echo $? >"$scratch/$name/status"
}

targets=("$build"/fuzz_*)
running=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  run_one "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

status=0
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  name="${name#fuzz_}"
  log="$scratch/$name/log.txt"
  if [ "$(cat "$scratch/$name/status" 2>/dev/null || echo 1)" = 0 ]; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    echo "fuzz $name: $runs executions in ${seconds} s"
  else
    echo "fuzz $name FAILED (log: $log):"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
