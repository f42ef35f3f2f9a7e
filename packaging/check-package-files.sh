#!/bin/sh
# Checks for the files that the package installs; run by CTest.
#
#   check-package-files.sh desktop FILE
#   check-package-files.sh metainfo FILE
#   check-package-files.sh release METAINFO VERSION
#   check-package-files.sh tree CMAKE BUILD_DIR STAGE_DIR ID BINDIR DATADIR "SIZE;SIZE;..."
#
# The validators come from desktop-file-utils and appstream; where one is missing
# the check exits with 77, which CTest reports as skipped.
set -u

skip_status=77

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need_tool() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "skipped: $1 not found (install $2)"
        exit "$skip_status"
    fi
}

mode=${1:-}
[ $# -gt 0 ] && shift

case "$mode" in
desktop)
    need_tool desktop-file-validate desktop-file-utils
    # It prints hints but exits 0 for them; any output at all is a fault here.
    output=$(desktop-file-validate "$1" 2>&1) || fail "desktop-file-validate: $output"
    [ -z "$output" ] || fail "desktop-file-validate: $output"
    echo "desktop entry valid: $1"
    ;;
metainfo)
    need_tool appstreamcli appstream
    appstreamcli validate --no-net --explain "$1" || fail "appstreamcli rejects $1"
    ;;
release)
    # The newest release listed is the first one.
    listed=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' "$1" | head -n 1)
    [ "$listed" = "$2" ] ||
        fail "the newest release in $1 is '$listed', the project is $2: add a <release> entry"
    echo "newest release matches the project version $2"
    ;;
tree)
    cmake=$1 build_dir=$2 stage=$3 id=$4 bindir=$5 datadir=$6 sizes=$7
    rm -rf "$stage"
    "$cmake" --install "$build_dir" --prefix "$stage/usr" >/dev/null ||
        fail "cmake --install into $stage failed"

    prefix=$stage/usr
    for program in lirovan-paginator lirovan-paginate; do
        [ -x "$prefix/$bindir/$program" ] || fail "$bindir/$program is not installed"
    done
    expected="$datadir/applications/$id.desktop
$datadir/metainfo/$id.metainfo.xml
$datadir/icons/hicolor/scalable/apps/$id.svg"
    for size in $(echo "$sizes" | tr ';' ' '); do
        expected="$expected
$datadir/icons/hicolor/${size}x$size/apps/$id.png"
    done
    echo "$expected" | while read -r file; do
        [ -s "$prefix/$file" ] || fail "$file is not installed"
    done || exit 1

    # A PNG that is not of the size its folder says is ignored by icon themes.
    for size in $(echo "$sizes" | tr ';' ' '); do
        png=$prefix/$datadir/icons/hicolor/${size}x$size/apps/$id.png
        # Width and height are big-endian words at bytes 16 to 23 of the IHDR chunk.
        dims=$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')
        set -- $dims
        width=$(( ($1 << 24) | ($2 << 16) | ($3 << 8) | $4 ))
        height=$(( ($5 << 24) | ($6 << 16) | ($7 << 8) | $8 ))
        [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
            fail "${size}x$size/apps/$id.png is ${width}x$height"
    done

    if command -v appstreamcli >/dev/null 2>&1; then
        # Checks that the metainfo, its desktop entry and the icon belong together.
        appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli rejects the tree"
    else
        echo "appstreamcli not found: the tree's metadata is not cross-checked"
    fi

    # The installed window must start and keep running; timeout's 124 means it did.
    QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/$bindir/lirovan-paginator" >/dev/null 2>&1
    status=$?
    [ "$status" -eq 124 ] || fail "the installed lirovan-paginator exited with $status"
    echo "install tree complete under $stage"
    ;;
*)
    sed -n '2,10p' "$0" >&2
    exit 2
    ;;
esac
