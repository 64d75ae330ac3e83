#!/usr/bin/env bash
# Installs what is needed, builds the release player, compiles the demo data
# folder and starts the player on it. Switches are passed to the player
# (scripts/run.sh --help lists them); without a display it runs headless and
# stops after a bounded number of frames.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build/release}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target player scenecompiler

DEMO="$BUILD_DIR/Demo"
"$BUILD_DIR/tools/SceneCompiler/scenecompiler" Data/Demo/demo.json "$DEMO/Data"

args=("$@")
has() { local wanted="$1"; shift; for a in "${args[@]}"; do [ "$a" = "$wanted" ] && return 0; done; return 1; }
has --bundle || args+=(--bundle "$DEMO")
if [ -z "${DISPLAY:-}" ] && ! has --help; then
  has --headless || args+=(--headless)
  if ! has --frames; then
    echo "No display: running headless for 300 frames." >&2
    args+=(--frames 300)
  fi
fi
exec "$BUILD_DIR/Classes/player" "${args[@]}"
