#!/usr/bin/env bash
# Prints where a build's time went, from the .ninja_log of a build folder: seconds spent
# compiling library sources and test sources, linking, the largest compile units and the
# seconds per source directory. Each step's time is its wall time as ninja saw it, so on an
# idle machine (or one job per free core) it is the step's CPU time; build with
# CCACHE_DISABLE=1 for figures that mean compile cost. When the build folder holds a
# step-cpu-times.log (tools/step-cpu-time.sh), compile units count their CPU seconds instead,
# which a busy machine does not inflate; link steps keep their wall time.
#
#   tools/build-cost.sh [build folder (default build/test)] [number of largest units (default 15)]
set -euo pipefail

BUILD_DIR="${1:-build/test}"
TOP="${2:-15}"
LOG="$BUILD_DIR/.ninja_log"
[ -f "$LOG" ] || { echo "no .ninja_log in $BUILD_DIR" >&2; exit 1; }
CPU_LOG="$BUILD_DIR/step-cpu-times.log"
[ -f "$CPU_LOG" ] || CPU_LOG=/dev/null

awk -v top="$TOP" '
BEGIN { FS = "\t" }
# CPU seconds per compile unit (first file), then the ninja log (second file).
FILENAME == cpulog { cpu[$2] = $1; cpusteps++; next }
/^#/ { next }
{
    # A step rebuilt later in the same folder counts once, with its last time.
    seconds[$4] = ($2 - $1) / 1000.0
}
END {
    for (out in seconds) {
        s = (out in cpu) ? cpu[out] : seconds[out]
        steps++
        total += s
        if (out ~ /\.(o|gch|pch)$/) {
            # "Runtime/Mono/CMakeFiles/runtime_mono_tests.dir/Unity/unity_0_cxx.cxx.o"
            dir = out; sub(/\/?CMakeFiles\/.*/, "", dir); if (dir == "") dir = "."
            target = out; sub(/\.dir\/.*/, "", target); sub(/.*\//, "", target)
            # Test helpers and fuzz harnesses (built as replay tests) count as test sources.
            kind = (target ~ /_tests$/ || target ~ /^(fuzz|testsupport)/ || out ~ /\/Tests\//) ? "test" : "lib"
            compile[kind] += s; units[kind]++
            bydir[dir] += s; bydirkind[dir, kind] += s
            unit[out] = s
        } else {
            link += s
        }
    }
    printf "%d steps, %.0f s in all%s\n", steps, total, (cpusteps ? " (compile units in CPU seconds)" : "")
    printf "  library sources  %7.0f s in %d units\n", compile["lib"], units["lib"]
    compiling = compile["lib"] + compile["test"]
    share = compiling > 0 ? 100 * compile["test"] / compiling : 0
    printf "  test sources     %7.0f s in %d units (%.0f%% of compiling)\n", compile["test"], units["test"], share
    printf "  link and archive %7.0f s\n", link

    printf "\nlargest units:\n"
    n = 0
    for (out in unit) order[++n] = out
    sortdesc(order, unit, n)
    for (i = 1; i <= n && i <= top; i++) printf "  %6.1f s  %s\n", unit[order[i]], order[i]

    printf "\nby directory (library + tests):\n"
    m = 0
    for (d in bydir) dorder[++m] = d
    sortdesc(dorder, bydir, m)
    for (i = 1; i <= m && i <= top; i++) {
        d = dorder[i]
        printf "  %6.0f s  (%5.0f + %5.0f)  %s\n", bydir[d], bydirkind[d, "lib"], bydirkind[d, "test"], d
    }
}
# Insertion sort of keys by value, largest first (awk has no portable sort).
function sortdesc(keys, value, n,    i, j, k) {
    for (i = 2; i <= n; i++) {
        k = keys[i]
        for (j = i - 1; j >= 1 && value[keys[j]] < value[k]; j--) keys[j + 1] = keys[j]
        keys[j + 1] = k
    }
}
' cpulog="$CPU_LOG" "$CPU_LOG" "$LOG"
