#!/usr/bin/env bash
# Keeps the clang build of the fuzz targets building, cheaply: every library (and fuzz harness)
# unit of the test build that the change touches, itself or through a header it includes, is
# parsed again by clang (-fsyntax-only, the test build's own flags); an error fails the check.
# The units and their headers come from the test build folder (compile_commands.json and ninja's
# header dependencies), so that folder must be built first. Test executables are left out: the
# fuzz build does not compile them.
#
#   scripts/clang-check.sh [build folder (default build/test)]
#
# The change: everything that differs from CLANG_CHECK_BASE (a commit; by default where the
# branch left main, or the previous commit on main itself: a merge's whole branch), with the
# files of the working tree as they are. JOBS sets the parallel checks (default: the cores).
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR="${1:-build/test}"
JOBS="${JOBS:-$(nproc)}"
CLANG_CXX="${CLANG_CXX:-clang++}"
CLANG_C="${CLANG_C:-clang}"

if ! command -v "$CLANG_CXX" >/dev/null; then
  echo "clang-check: no $CLANG_CXX, nothing checked"
  exit 0
fi
if [ ! -f "$BUILD_DIR/compile_commands.json" ] || [ ! -f "$BUILD_DIR/.ninja_deps" ]; then
  echo "clang-check: $BUILD_DIR is not a built folder" >&2
  exit 1
fi

base="${CLANG_CHECK_BASE:-}"
if [ -z "$base" ]; then
  if git rev-parse -q --verify main >/dev/null && [ "$(git merge-base HEAD main)" != "$(git rev-parse HEAD)" ]; then
    base="$(git merge-base HEAD main)"
  elif git rev-parse -q --verify HEAD^1 >/dev/null; then
    base="HEAD^1"
  else
    echo "clang-check: no earlier commit to compare with, nothing checked"
    exit 0
  fi
fi

work="$BUILD_DIR/clang-check"
rm -rf "$work"
mkdir -p "$work"
git diff --name-only "$base" -- >"$work/changed"
if [ ! -s "$work/changed" ]; then
  echo "clang-check: nothing changed since $base"
  exit 0
fi

# The objects whose unit or included files changed. Dependency paths are relative to the build
# folder (or absolute); the changed paths are relative to the source root. A changed scanner or
# grammar (.l, .y) stands for the unit generated from it.
ninja -C "$BUILD_DIR" -t deps 2>/dev/null | awk -v root="$PWD/" '
    FNR == NR { changed[$0] = 1; n = $0; sub(/\.[ly]$/, "", n); if (n != $0) { m = n; sub(/.*\//, "", m); generated[m] = 1 }; next }
    /^[^ ].*: #deps/ { object = $1; sub(/:$/, "", object); next }
    /^    / {
        path = $1
        sub("^" root, "", path)
        while (path ~ /^\.\.\//) sub(/^\.\.\//, "", path)
        if (path in changed) affected[object] = 1
        stem = path; sub(/.*\//, "", stem); sub(/\.[a-z]+$/, "", stem)
        if (path ~ /\/generated\// && (stem in generated)) affected[object] = 1
    }
    END { for (object in affected) print object }
' "$work/changed" - >"$work/objects"

# One ninja edge per unit to check, from its compile command: clang for the compiler, no
# sanitizers, no object written, and the options only gcc knows taken out.
awk -v objects="$work/objects" -v cxx="$CLANG_CXX" -v cc="$CLANG_C" '
    BEGIN {
        while ((getline line < objects) > 0) wanted[line] = 1
        print "rule check"
        print "  command = $cmd && touch $out"
        print "  description = clang $out"
        count = 0
    }
    /"command":/ {
        command = $0
        sub(/^[^"]*"command": "/, "", command)
        sub(/",?[ \t]*$/, "", command)
        gsub(/\\"/, "\"", command)
        gsub(/\\\\/, "\\", command)
        if (!match(command, / -o [^ ]+/)) next
        object = substr(command, RSTART + 4, RLENGTH - 4)
        if (!(object in wanted) || object ~ /_tests\.dir\// || command ~ /cmake_pch/) next
        n = split(command, words, " ")
        compiler = words[1] ~ /(^|\/)(cc|gcc|clang)$/ ? cc : cxx
        out = compiler " -fsyntax-only -Wno-unknown-warning-option"
        for (i = 2; i <= n; ++i) {
            w = words[i]
            if (w == "-o") { ++i; continue }
            if (w ~ /^--param=/ || w ~ /^-fsanitize/ || w ~ /^-fno-sanitize/ || w == "-Wno-class-memaccess") continue
            out = out " " w
        }
        gsub(/\$/, "$$", out)
        stamp = object; gsub(/[\/.]/, "_", stamp)
        print "build " stamp ".ok: check"
        print "  cmd = cd " dir " && " out
        ++count
    }
    /"directory":/ { dir = $0; sub(/^[^"]*"directory": "/, "", dir); sub(/",?[ \t]*$/, "", dir) }
' "$BUILD_DIR/compile_commands.json" >"$work/build.ninja"

units=$(grep -c '^build ' "$work/build.ninja" || true)
echo "clang-check: $units units touched by the change since $base"
[ "$units" -gt 0 ] || exit 0
start=$SECONDS
ninja -C "$work" -j "$JOBS" -k 0
echo "clang-check: $units units parsed by clang in $((SECONDS - start)) s"
