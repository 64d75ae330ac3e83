#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and runs them all
# (or only those whose names match the first argument). Further arguments go
# to every benchmark, for example --benchmark_repetitions=5.
#
# Each benchmark warms up before it is timed, and runs for at least the
# minimum time; benchmarks whose single pass is long set a floor of their own
# (MinTime or Iterations), so that none is timed once, cold. Most peers
# (oneTBB beside the job scheduler, glibc's malloc called directly in every
# allocator benchmark) run in the same invocation, so those ratios come from
# one run on one machine. jemalloc cannot share a process with the engine's
# heaps (it replaces malloc for the whole program): its figures come from a
# separate process, bench_AllocatorPeerBench.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build/release}"
JOBS="${JOBS:-$(nproc)}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DENGINE_TESTS=OFF -DENGINE_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"

FILTER=""
if [ $# -gt 0 ]; then
  FILTER="$1"
  shift
fi

echo "cores: $(nproc)"
echo "load: $(uptime)"
for b in "$BUILD_DIR"/bench/bench_*; do
  [ -x "$b" ] || continue
  if [ -n "$FILTER" ] && [[ "$(basename "$b")" != *"$FILTER"* ]]; then continue; fi
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 --benchmark_min_warmup_time=0.1 "$@"
done
