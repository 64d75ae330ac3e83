#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and runs them all
# (or only those whose names match the first argument).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build/release}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DENGINE_TESTS=OFF -DENGINE_BENCHMARKS=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

echo "cores: $(nproc)"
for b in "$BUILD_DIR"/bench/bench_*; do
  [ -x "$b" ] || continue
  if [ $# -gt 0 ] && [[ "$(basename "$b")" != *"$1"* ]]; then continue; fi
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
