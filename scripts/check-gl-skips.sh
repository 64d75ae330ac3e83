#!/usr/bin/env bash
# A test that needs OpenGL ES fails when it gets no context (STOP_WITHOUT_GL, TestSupport/RequireGL.h):
# a run in which it never ran must not pass. This lists every GTEST_SKIP of the sources whose line,
# or one of the three before it, tests for a context or a display (IsValid(), a context's Error(),
# EGL, OpenGL), and fails when there is one. A CTest entry of the test build runs it.
#
#   scripts/check-gl-skips.sh [source folder]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

found=$(grep -rn -B3 --include='*.cpp' --include='*.h' --exclude-dir=build --exclude-dir=.git 'GTEST_SKIP' . |
    awk -v pattern='IsValid\\(\\)|MakeContext|GetEGLConnection|GLContext|OpenGL|EGL display|[Cc]ontext[^ ]*(->|\\.)Error\\(\\)' '
        $0 == "--" { before = ""; next }
        {
            # grep writes the matching line as "file:line:code", those before it as "file-line-code".
            if (match($0, /^[^:]+:[0-9]+:/)) {
                code = substr($0, RLENGTH + 1)
                at = index(code, "GTEST_SKIP")
                comment = index(code, "//")
                if (at > 0 && (comment == 0 || comment > at) && (code ~ pattern || before ~ pattern))
                    print substr($0, 1, RLENGTH) " " code
            } else {
                code = $0
            }
            before = before "\n" code
        }')
if [ -n "$found" ]; then
    echo "These tests skip where OpenGL ES is missing; write STOP_WITHOUT_GL() (TestSupport/RequireGL.h) in place of GTEST_SKIP():"
    echo "$found"
    exit 1
fi
echo "No test skips for a missing OpenGL ES context."
