#!/usr/bin/env bash
# Runs every fuzz target of a GH_FUZZ build for a bounded time from its seed
# corpus in fuzz/corpus/<name> (left unchanged: new inputs go to a scratch
# folder). A crash, a failed check or a leak-free timeout fails the run and
# leaves the input in the scratch folder's artifacts.
# Usage: fuzz/run_fuzz.sh BUILD_DIR [SECONDS_PER_TARGET]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$1"
seconds="${2:-60}"
scratch="$build/fuzz-run"
rm -rf "$scratch"
mkdir -p "$scratch"
status=0
for target in "$build"/fuzz_*; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  name="${name#fuzz_}"
  mkdir -p "$scratch/$name/found" "$scratch/$name/artifacts"
  log="$scratch/$name/log.txt"
  start=$SECONDS
  if ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
     "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$scratch/$name/artifacts/" \
       "$scratch/$name/found" "$root/fuzz/corpus/$name" >"$log" 2>&1; then
    runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
    echo "fuzz $name: $runs executions in $((SECONDS - start)) s"
  else
    echo "fuzz $name FAILED (log: $log):"
    tail -n 40 "$log"
    status=1
  fi
done
exit $status
