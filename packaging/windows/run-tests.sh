#!/usr/bin/env bash
# Runs every test program of the Windows build under Wine, through CTest (with
# wine-test.sh as its emulator), on a virtual X display: Wine draws even an offscreen
# Qt window through the display. Then prints each program's totals.
#
# Usage: run-tests.sh BUILD_DIR QT_PREFIX [CTEST_ARGUMENTS...]
set -uo pipefail

build=$(realpath "$1")
qt=$2
shift 2
# shellcheck source=packaging/windows/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
wine_prefix "$build/wine-tests"
# The DLLs come from where they were built and from the compiler, as the build tree has no
# deployment of its own.
wine_dll_path "$qt/bin" "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)" \
    "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)"

export LIROVAN_WINE_RESULTS=$build/wine-results
rm -rf "$LIROVAN_WINE_RESULTS"
xvfb-run -a -s "-screen 0 1600x1200x24" ctest --preset windows -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" "$@" \
    >"$build/wine-ctest.log" 2>&1
status=$?
wineserver -k 2>/dev/null

# One line a program: its totals, and the reasons of its skipped rows beneath.
for result in "$LIROVAN_WINE_RESULTS"/*.txt; do
    name=$(basename "$result" .txt)
    totals=$(grep -E '^Totals:' "$result" | sed -E 's/^Totals: ([0-9]+) passed, ([0-9]+) failed, ([0-9]+) skipped.*/\1 \2 \3/')
    if [ -z "$totals" ]; then
        echo "$name: no totals (crashed or timed out)"
        continue
    fi
    read -r passed failed skipped <<<"$totals"
    verdict=pass
    [ "$failed" -gt 0 ] && verdict=FAIL
    echo "$name: $verdict ($passed passed, $failed failed, $skipped skipped)"
done
grep -E '^(Total Test time|[0-9]+% tests passed)' "$build/wine-ctest.log"
if [ $status -ne 0 ]; then
    echo "Failed under Wine; CTest's log is in $build/wine-ctest.log, each program's results in $LIROVAN_WINE_RESULTS" >&2
fi
exit $status
