#!/bin/sh
# Renders each page of this folder with headless Chromium (installed by hand:
# apt-get install chromium; never a dependency of the build or the tests) to
# <page>.chromium.png at 400 x 300, the size PageLookTest lays them out at.
# The browser's default faces are set to the fixed DejaVu files the pages are
# drawn with, so that its layout and ours use the same fonts.
set -e
cd "$(dirname "$0")"
for page in *.html; do
    profile=$(mktemp -d)
    mkdir -p "$profile/Default"
    printf '%s' '{"webkit":{"webprefs":{"fonts":{"standard":{"Zyyy":"DejaVu Serif"},"serif":{"Zyyy":"DejaVu Serif"},"sansserif":{"Zyyy":"DejaVu Sans"},"fixed":{"Zyyy":"DejaVu Sans Mono"}}}}}' \
        > "$profile/Default/Preferences"
    sandbox=""
    [ "$(id -u)" = 0 ] && sandbox="--no-sandbox"
    chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
        --disable-component-update --disable-sync $sandbox --user-data-dir="$profile" \
        --hide-scrollbars --force-device-scale-factor=1 --window-size=400,300 \
        --screenshot="${page%.html}.chromium.png" "file://$PWD/$page" 2>/dev/null
    rm -rf "$profile"
done
