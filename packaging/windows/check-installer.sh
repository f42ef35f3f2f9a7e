#!/usr/bin/env bash
# Installs the Windows installer silently into a fresh Wine prefix and checks what a user
# gets: the installed converter writes the same bytes as the Linux build's for each song
# given, in both encodings; the installed window starts and closes cleanly; a silent
# uninstall then leaves nothing of the program but the user's settings. Run it on an X
# display (xvfb-run): the window is a real one.
#
# Usage: check-installer.sh INSTALLER.exe LINUX_CONVERTER WORK_DIR SONG...
set -euo pipefail

installer=$(realpath "$1")
linux_converter=$(realpath "$2")
work=$3
shift 3
# shellcheck source=packaging/windows/wine-env.sh
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
# Nothing may come from outside the installed folder: no WINEPATH.
unset WINEPATH

rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
wine_prefix "$work/prefix"
wine() { "$LIROVAN_WINE" "$@"; }
fail() {
    echo "installer check: $*" >&2
    exit 1
}

# A folder of drive C: as the snapshots below name it, from its Windows name.
folder_of() {
    local windows
    windows=$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
    windows=${windows#[Cc]:\\}
    echo "./${windows//\\//}"
}
settings_rel=$(folder_of LOCALAPPDATA)/LirovanPaginator
settings_folder=$WINEPREFIX/drive_c/${settings_rel#./}
temp_rel=$(folder_of TEMP)
wineserver -w
snapshot() { (cd "$WINEPREFIX/drive_c" && find . -mindepth 1 | sort); }
snapshot >"$work/before-install"

wine "$installer" /S
wineserver -w
program_files=$(winepath -u 'C:\Program Files' 2>/dev/null)
installed="$program_files/Quorvel Paginator"
bin=$installed/bin
[ -f "$bin/lirovan-paginate.exe" ] || fail "no $bin/lirovan-paginate.exe after the silent install"
[ -f "$bin/lirovan-paginator.exe" ] || fail "no $bin/lirovan-paginator.exe after the silent install"
echo "Installed silently into C:\\Program Files\\Quorvel Paginator ($(du -sh "$installed" | cut -f1))"

# The converter: each song in both encodings, written beside a copy of the song, as a user
# would run it; the Linux build writes the expected bytes from the same song.
mkdir -p "$work/linux" "$work/windows"
for song in "$@"; do
    name=$(basename "$song" .txt)
    for encoding in cp1252 utf-8; do
        expected=$work/linux/$name-$encoding.txt
        "$linux_converter" -e "$encoding" -o "$expected" "$song" >/dev/null 2>>"$work/converter.log"
        cp "$song" "$work/windows/$name.txt"
        output=$work/windows/$name-$encoding.txt
        wine "$bin/lirovan-paginate.exe" -e "$encoding" -o "$(winepath -w "$output" 2>/dev/null)" \
            "$(winepath -w "$work/windows/$name.txt" 2>/dev/null)" >/dev/null 2>>"$work/converter.log" ||
            fail "the installed converter failed on $name ($encoding)"
        cmp "$expected" "$output" || fail "$name ($encoding): not the Linux build's bytes"
        grep -q $'\r$' "$output" || fail "$name ($encoding): no CR LF line ends"
    done
    echo "Converted $name in cp1252 and utf-8: the Linux build's bytes, CR LF"
done

# The window: it must show itself, then close on the request Windows sends when a user
# closes it (WM_CLOSE, which taskkill without /f sends), with exit status 0.
wine "$bin/lirovan-paginator.exe" >"$work/window.log" 2>&1 &
window=$!
shown=
for _ in $(seq 1 120); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Quorvel'; then
        shown=yes
        break
    fi
    kill -0 "$window" 2>/dev/null || break
    sleep 0.5
done
[ -n "$shown" ] || fail "the installed window did not show (log: $work/window.log)"
wine taskkill /im lirovan-paginator.exe >/dev/null 2>&1 || true
status=0
wait "$window" || status=$?
[ "$status" -eq 0 ] || fail "the installed window ended with status $status (log: $work/window.log)"
echo "The installed window showed and closed cleanly"

# The user's settings, as the window writes them; the uninstaller must leave them alone.
mkdir -p "$settings_folder"
printf '{\r\n  "lines_per_page": 20\r\n}\r\n' >"$settings_folder/settings.json"
cp "$settings_folder/settings.json" "$work/settings-before"

wine "$installed/Uninstall.exe" /S
wineserver -w
# The uninstaller runs from a copy in the temporary folder that Windows removes at the
# next start; a simulated restart does that.
wine wineboot -r >/dev/null 2>&1
wineserver -w
[ ! -e "$installed" ] || fail "the silent uninstall left $installed: $(find "$installed" | head)"
cmp -s "$work/settings-before" "$settings_folder/settings.json" ||
    fail "the silent uninstall changed or removed the user's settings"
snapshot >"$work/after-uninstall"
# NSIS's uninstaller leaves the empty folder its copy ran from in the temporary folder
# (the copy itself goes at the restart); Windows' own folder is Wine's, not ours.
left=$(comm -13 "$work/before-install" "$work/after-uninstall" |
    grep -v -x -F -e "$settings_rel" -e "$settings_rel/settings.json" |
    grep -v -E '^\./windows(/|$)' || true)
for entry in $left; do
    if [[ $entry == "$temp_rel"/~nsu*.tmp && -d $WINEPREFIX/drive_c/$entry ]] &&
        [ -z "$(ls -A "$WINEPREFIX/drive_c/$entry")" ]; then
        left=${left//$entry/}
    fi
done
left=$(echo "$left" | sed '/^$/d')
[ -z "$left" ] || fail "the silent uninstall left: $left"
if grep -i -E 'quorvel|lirovan' "$WINEPREFIX"/system.reg "$WINEPREFIX"/user.reg >"$work/registry-left"; then
    fail "the silent uninstall left registry entries: $(head -n 5 "$work/registry-left")"
fi
echo "Uninstalled silently: nothing left but the user's settings"
