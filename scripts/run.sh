#!/usr/bin/env bash
# Installs what is needed, builds the release player, compiles the demo data folder
# (DEMO_DESCRIPTION, default Data/Demo/game.json) and starts the player on it. Without a display and
# without switches it plays the scene's scripted input headless and writes its frames as PNGs.
set -euo pipefail
cd "$(dirname "$0")/.."

# Absolute: the scripted run plays in a folder of its own.
BUILD_DIR="$(realpath -m "${BUILD_DIR:-build/release}")"

# Printed before anything is installed or built; the player's own list comes from its source.
usage() {
  cat <<EOF
Usage: scripts/run.sh [switches] [engine options]

Installs what is needed (with apt, as root), builds the release player into \$BUILD_DIR,
compiles the demo \$DEMO_DESCRIPTION and starts the player on it with --bundle
\$BUILD_DIR/Demo, in a window when a display is there. Without a display and without
switches it plays the scene's scripted input headless in fixed steps on a fresh save
(Data/Demo/scripted-path.args for the game, scripted-path-cloud.args with --cloud,
<scene>.args beside another scene's description) and writes its frames as PNGs into
\$BUILD_DIR/frames. Ctrl-C, SIGTERM and a closed terminal stop the step under way (the
install, the build, the demo's compiling, or the player and the cloud fake) at once; the
script ends once it has.

  --cloud             run against the project's cloud fake (tools/CloudServer, seeded
                      from Data/Demo/cloud-seed.json) on a loopback port; it stops
                      with the player
EOF
  sed -e '1s/^R"switches(//' -e '$d' Classes/PlayerSwitches.inc
  cat <<EOF

Environment:
  DEMO_DESCRIPTION    the demo description to compile (default Data/Demo/game.json)
  BUILD_DIR           the release build folder (default build/release)
  SKIP_BUILD          1: install, build and compile nothing; play what \$BUILD_DIR holds
                      (its Classes/player, tools and Demo folder)
  SCRIPTED_HOME       the scripted run's save folder, kept after it (default: a new
                      temporary one, removed after the run)
  JOBS                parallel build jobs (default: all cores)
  CLOUD_PORT          --cloud's loopback port (default: a free one)
  PROMO_PORT          cross-promo.json's content port (default 47391)
EOF
}
for a in "$@"; do
  if [ "$a" = --help ] || [ "$a" = -h ]; then
    usage
    exit 0
  fi
done

# Every step (the install, the build, the demo's compiling, the player) runs as a child that this
# script waits for, so that Ctrl-C, SIGTERM and a closed terminal reach it at once: each is passed
# on as SIGTERM, and the script ends only after the step has. A build step's signal reaches every
# process under it (cmake, ninja, the compilers, apt); the player's goes to it alone, on which it
# saves and stops (and the cloud fake with it).
stopped_by=
child=
child_tree=no
# Stops the process and all under it first, so that none starts another while they are found,
# then ends them. One that ends while the tree is walked (a compiler, a short-lived helper) is
# passed over.
end_tree() {
  local found=() todo=("$1") p
  while [ ${#todo[@]} -gt 0 ]; do
    p=${todo[0]}
    todo=("${todo[@]:1}")
    kill -STOP "$p" 2>/dev/null || true
    found+=("$p")
    todo+=($(cat /proc/"$p"/task/*/children 2>/dev/null || true))
  done
  kill -TERM "${found[@]}" 2>/dev/null || true
  kill -CONT "${found[@]}" 2>/dev/null || true
}
on_stop() {
  stopped_by=$1
  [ -n "$child" ] || exit "$stopped_by"
  [ "$child" != starting ] || return 0
  if [ "$child_tree" = yes ]; then end_tree "$child"; else kill -TERM "$child" 2>/dev/null || true; fi
}
trap 'on_stop 130' INT
trap 'on_stop 143' TERM
trap 'on_stop 129' HUP
# Waits for the child started last; after a signal the script ends once the child has.
wait_child() {
  [ -z "$stopped_by" ] || on_stop "$stopped_by"
  local status
  while :; do
    status=0
    wait "$child" || status=$?
    kill -0 "$child" 2>/dev/null || break
  done
  child=
  if [ -n "$stopped_by" ]; then exit "$stopped_by"; fi
  return "$status"
}
step() {
  child=starting
  child_tree=yes
  "$@" &
  child=$!
  wait_child
}

# Builds the targets, unless SKIP_BUILD=1 asks to play what the build folder holds.
build() {
  [ "${SKIP_BUILD:-}" = 1 ] || step cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}" --target "$@"
}

if [ "${SKIP_BUILD:-}" != 1 ]; then
  step bash scripts/install-deps.sh
  step cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DENGINE_TESTS=OFF >/dev/null
fi
build player scenecompiler social_images login_images ad_images

DEMO="$BUILD_DIR/Demo"
# The cross-promotion demo may be named by its file name alone.
if [ "${DEMO_DESCRIPTION:-}" = cross-promo.json ]; then DEMO_DESCRIPTION=Data/Demo/cross-promo.json; fi
if [ "${SKIP_BUILD:-}" != 1 ]; then
  # The data folder, with the built-in shaders in "zelvo default resources" beside the demo's data.
  step "$BUILD_DIR/tools/SceneCompiler/scenecompiler" "${DEMO_DESCRIPTION:-Data/Demo/game.json}" "$DEMO/Data"
  # The bundle's settings and the launch image shown while the first level loads.
  cp Data/Demo/Info.json Data/Demo/LaunchImage-700.png "$DEMO/"
  # The client views' layouts, texts and images, and the ad video overlay's.
  cp -r "$BUILD_DIR/bundle/vantordata" "$DEMO/"
fi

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
  build promocontent
  PROMO_PORT="${PROMO_PORT:-47391}"
  step "$BUILD_DIR/tools/PromoContent/promocontent" "$DEMO/Promo" "http://127.0.0.1:$PROMO_PORT/promo"
  args+=(--promo-server "$PROMO_PORT" "$DEMO/Promo")
fi
# The player, under the cloud fake (which stops with it) with --cloud.
player=("$BUILD_DIR/Classes/player")
if [ "$cloud" = yes ]; then
  build cloudserver
  player=("$BUILD_DIR/tools/CloudServer/cloudserver" --port "${CLOUD_PORT:-0}" --seed "$PWD/Data/Demo/cloud-seed.json" -- "${player[@]}")
fi
# The player, under the cloud fake with --cloud. It ignores SIGHUP itself, which would end it
# without its clean-up.
run_player() {
  child=starting
  child_tree=no
  (trap '' HUP; exec "$@") &
  child=$!
  wait_child
}

# No display and nothing asked but --cloud: the scene's scripted input (the demo's scripted path for
# the game, which with --cloud first collects and closes the daily calendar that the cloud services
# open over the menu; <scene>.args beside any other scene's description), on a save of its own so
# that it starts fresh and leaves the player's save alone.
description="${DEMO_DESCRIPTION:-Data/Demo/game.json}"
if [ "$description" = Data/Demo/game.json ]; then
  if [ "$cloud" = yes ]; then input=Data/Demo/scripted-path-cloud.args; else input=Data/Demo/scripted-path.args; fi
else
  input="${description%.json}.args"
fi
asked=$#
[ "$cloud" = no ] || asked=$((asked - 1))
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "$asked" -eq 0 ] && [ -f "$input" ]; then
  scripted=()
  while read -r -a words; do
    [ ${#words[@]} -eq 0 ] || [[ "${words[0]}" == \#* ]] || scripted+=("${words[@]}")
  done < "$input"
  frames="$BUILD_DIR/frames"
  rm -rf "$frames"
  if [ -n "${SCRIPTED_HOME:-}" ]; then
    home="$(realpath -m "$SCRIPTED_HOME")"
    mkdir -p "$home"
  else
    home="$(mktemp -d)"
    trap 'rm -rf "$home"' EXIT
  fi
  echo "No display: playing the scripted input $input headless."
  # In the save's folder, which also holds the files the cloud client keeps in its working folder.
  cd "$home"
  XDG_DATA_HOME="$home" run_player "${player[@]}" --headless "${args[@]}" --png "$frames" "${scripted[@]}"
  echo "Its $(find "$frames" -name 'frame-*.png' | wc -l) frames are in $(realpath "$frames") (frame-000001.png, ...)."
  exit 0
fi
run_player "${player[@]}" "${args[@]}"
