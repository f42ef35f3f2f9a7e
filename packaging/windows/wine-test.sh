#!/usr/bin/env bash
# CTest's emulator for the Windows build: runs one test program under Wine. Qt Test writes
# nothing to a console under Wine, so its results go to a file (one per program, in
# LIROVAN_WINE_RESULTS), printed afterwards for CTest's log. The exit status is the
# program's: the number of its failed cases.
#
# Usage: wine-test.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail

program=$1
shift
results=${LIROVAN_WINE_RESULTS:?the folder for the results is not set}
wine=${LIROVAN_WINE:-/usr/lib/wine/wine64}
mkdir -p "$results"
out=$results/$(basename "$program" .exe).txt
rm -f "$out"

# A path as Windows names it. winepath starts Wine itself and, on a busy machine, now and
# then prints nothing; Wine's own Z: drive is the root of the file system.
windows_path() {
    local path
    path=$(winepath -w "$1" 2>/dev/null)
    [ -n "$path" ] || path="Z:${1//\//\\}"
    printf '%s' "$path"
}

# The fixtures' folder as Windows names it: a test that runs the converter in a folder of
# its own would otherwise take /… for a folder on that folder's drive.
if [ -n "${LIROVAN_TEST_DATA:-}" ]; then
    LIROVAN_TEST_DATA=$(windows_path "$LIROVAN_TEST_DATA")
    export LIROVAN_TEST_DATA
fi

# Wine keeps Qt's variables of the Linux side from Windows programs; it hands on a
# variable named WINE + the name. Without it the window tests would get the windows
# platform in place of the offscreen one that CTest sets.
while IFS='=' read -r name _; do
    export "WINE$name=${!name}"
done < <(env | grep -E '^QT_[A-Z_]*=')

"$wine" "$program" "$@" -o "$(windows_path "$out"),txt"
status=$?
[ -f "$out" ] && cat "$out"
exit $status
