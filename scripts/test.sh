#!/usr/bin/env bash
# Installs what is needed, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

BUILD_DIR="${BUILD_DIR:-build/test}"
JOBS="${JOBS:-$(nproc)}"

cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
  -DENGINE_SANITIZE=ON -DENGINE_TESTS=ON >/dev/null
# The cache's hits and misses of this build alone, printed at the end.
CCACHE_LOG="$BUILD_DIR/ccache-stats.log"
rm -f "$CCACHE_LOG"
cmake --build "$BUILD_DIR" -j "$JOBS"

# A sanitizer report fails the run. The leak checker's tracking of dynamically allocated thread-local
# blocks is off: with Mesa's driver loaded it made the checker's own thread crash at exit in some
# player runs ("Tracer caught signal 11"), failing runs that leaked nothing.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$JOBS" || status=$?

# The fuzz targets build with clang: the units this change touches are parsed by clang too.
JOBS="$JOBS" bash scripts/clang-check.sh "$BUILD_DIR" || status=1

if [ -s "$CCACHE_LOG" ]; then
  echo "ccache, this build:"
  CCACHE_STATSLOG="$CCACHE_LOG" ccache --show-log-stats | sed -n '/^Cacheable/,/^  Misses/p'
elif command -v ccache >/dev/null; then
  echo "ccache: no compile went through the cache in this build (all up to date, or CCACHE_DISABLE set)"
fi
exit "$status"
