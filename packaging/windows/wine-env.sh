# shellcheck shell=bash
# Sourced by the Windows scripts: a Wine of its own for each use, quiet, without the
# prompts to download Mono and Gecko, which nothing here needs.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export LIROVAN_WINE=${LIROVAN_WINE:-/usr/lib/wine/wine64}

# Makes (once) and selects the Wine prefix in folder $1.
wine_prefix() {
    export WINEPREFIX
    WINEPREFIX=$(realpath -m "$1")
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        "$LIROVAN_WINE" wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
}

# WINEPATH from the folders of the given files or folders.
wine_dll_path() {
    local path entry folder
    path=
    for entry in "$@"; do
        folder=$entry
        [ -d "$folder" ] || folder=$(dirname "$entry")
        path+="${path:+;}$(winepath -w "$(realpath "$folder")" 2>/dev/null)"
    done
    export WINEPATH=$path
}
