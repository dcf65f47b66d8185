#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

// With GH_BENCH_ITERATIONS=N in the environment, a benchmark given this runs
// exactly N iterations: instruction counts taken with callgrind (see
// tools/perf/callgrind_frames.sh) are then paired frame for frame between two
// builds, whatever their timings.
//
//   BENCHMARK(BM_Frame)->Arg(1)->Apply(FixedIterationsFromEnvironment);
inline void FixedIterationsFromEnvironment(benchmark::internal::Benchmark* b) {
  const char* text = std::getenv("GH_BENCH_ITERATIONS");
  if (text == nullptr) return;
  const long n = std::strtol(text, nullptr, 10);
  if (n > 0) b->Iterations(n);
}
