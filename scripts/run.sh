#!/usr/bin/env bash
# Installs what is needed, builds the release configuration and starts the player.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build/release}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"

PLAYER="$BUILD_DIR/Classes/player"
if [ ! -x "$PLAYER" ]; then
  echo "The player program is not built yet (see README: What it does not do yet)." >&2
  exit 1
fi
exec "$PLAYER" "$@"
