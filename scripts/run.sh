#!/usr/bin/env bash
# Installs what is needed, builds the release player, compiles the demo data
# folder (the game through its menus: splash screens, main menu, episode carousel, level grid and
# the episode's three levels; DEMO_DESCRIPTION=Data/Demo/start-screen.json picks the start screen
# before the contraption level, Data/Demo/contraption-level.json the level alone,
# Data/Demo/demo.json the earlier mesh scene, Data/Demo/terrain.json the terrain scene and
# Data/Demo/network.json the networked game, one player with --net-server <port>, another with
# --net-connect 127.0.0.1:<port>) and starts the player on it. Switches are passed to the player
# (scripts/run.sh --help lists them), except --cloud: the game then runs with its cloud services
# against the project's cloud fake (tools/CloudServer, seeded with Data/Demo/cloud-seed.json) on a
# loopback port (CLOUD_PORT picks it), which stops with the player. Without a display the player
# runs headless and stops after 300 frames.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
BUILD_DIR="${BUILD_DIR:-build/release}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target player scenecompiler

DEMO="$BUILD_DIR/Demo"
# The cross-promotion demo may be named by its file name alone.
if [ "${DEMO_DESCRIPTION:-}" = cross-promo.json ]; then DEMO_DESCRIPTION=Data/Demo/cross-promo.json; fi
# The data folder, with the built-in shaders in "zelvo default resources" beside the demo's data.
"$BUILD_DIR/tools/SceneCompiler/scenecompiler" "${DEMO_DESCRIPTION:-Data/Demo/game.json}" "$DEMO/Data"
# The bundle's settings and the launch image shown while the first level loads.
cp Data/Demo/Info.json Data/Demo/LaunchImage-700.png "$DEMO/"

args=()
bundle_given=no
cloud=no
for a in "$@"; do
  case "$a" in
    --cloud) cloud=yes ;;
    *) args+=("$a"); [ "$a" = "--bundle" ] && bundle_given=yes ;;
  esac
done
[ "$bundle_given" = yes ] || args+=(--bundle "$DEMO")
# The cross-promotion demo's panel content, written into the bundle and served with the player's
# stand-in for the cloud services on 127.0.0.1 (PROMO_PORT picks the port).
if [[ "${DEMO_DESCRIPTION:-}" == *cross-promo.json ]]; then
  cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target promocontent
  PROMO_PORT="${PROMO_PORT:-47391}"
  "$BUILD_DIR/tools/PromoContent/promocontent" "$DEMO/Promo" "http://127.0.0.1:$PROMO_PORT/promo"
  args+=(--promo-server "$PROMO_PORT" "$DEMO/Promo")
fi
if [ "$cloud" = yes ]; then
  cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target cloudserver
  exec "$BUILD_DIR/tools/CloudServer/cloudserver" --port "${CLOUD_PORT:-0}" --seed Data/Demo/cloud-seed.json \
    -- "$BUILD_DIR/Classes/player" "${args[@]}"
fi
exec "$BUILD_DIR/Classes/player" "${args[@]}"
