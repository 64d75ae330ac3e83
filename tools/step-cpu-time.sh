#!/usr/bin/env bash
# Runs one compile and appends its CPU seconds (user + system, with the compiler's own child
# processes) and its output file to step-cpu-times.log in the folder it runs in (ninja runs
# steps in the build folder). tools/build-cost.sh then reports compile units in CPU seconds,
# which mean the same on a busy machine as on an idle one. Run through ccache's prefix:
#
#   CCACHE_DISABLE=1 CCACHE_PREFIX="$PWD/tools/step-cpu-time.sh" ninja -C build/test
set -u
out=""
prev=""
for arg in "$@"; do
    [ "$prev" = "-o" ] && out="$arg"
    prev="$arg"
done
times_file=$(mktemp)
TIMEFORMAT='%U %S'
{ time "$@" 2>&4; } 4>&2 2>"$times_file"
status=$?
read -r user system < "$times_file"
rm -f "$times_file"
printf '%s\t%s\n' "$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')" "$out" >> step-cpu-times.log
exit "$status"
