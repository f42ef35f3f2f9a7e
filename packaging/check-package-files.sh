#!/bin/sh
# Checks for the files that the package installs; run by CTest.
#
#   check-package-files.sh desktop FILE
#   check-package-files.sh metainfo FILE
#   check-package-files.sh addresses FILE BASE...
#   check-package-files.sh release METAINFO VERSION
#   check-package-files.sh tree CMAKE BUILD_DIR STAGE_DIR ID BINDIR DATADIR "SIZE;SIZE;..."
#   check-package-files.sh manpage PROGRAM PAGE
#   check-package-files.sh changelog CHANGELOG PACKAGE VERSION
#   check-package-files.sh copyright COPYRIGHT
#
# The validators come from desktop-file-utils and appstream; where one is missing
# the check exits with 77, which CTest reports as skipped.
set -u

. "$(dirname "$0")/check-helpers.sh"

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
addresses)
    # An address the project controls begins with one of the BASE addresses it was built
    # with (its homepage, where its repository's files are served); any other, a placeholder
    # or a name left unconfigured included, is a fault.
    file=$1
    shift
    for base in "$@"; do
        # Without it "https://a.example" would also own "https://a.example.net/".
        case "$base" in */) ;; *) fail "the base address $base must end in /" ;; esac
    done
    unconfigured=$(grep -o '@[A-Z_]*@' "$file" | head -n 1)
    [ -z "$unconfigured" ] || fail "$file holds a name that was not configured: $unconfigured"
    addresses=$(grep -oE '[a-zA-Z][a-zA-Z0-9+.-]*://[^<>"[:space:]]*' "$file")
    [ -n "$addresses" ] || fail "$file holds no address at all: the homepage is missing"
    status=0
    for address in $addresses; do
        owned=no
        for base in "$@"; do
            case "$address" in "$base"*) owned=yes ;; esac
        done
        [ "$owned" = yes ] ||
            { echo "FAIL: $address in $file is not under the project's own addresses: $*" >&2; status=1; }
    done
    [ "$status" -eq 0 ] || exit 1
    echo "every address in $file is the project's own:" $addresses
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
$datadir/icons/hicolor/scalable/apps/$id.svg
$datadir/doc/lirovan-paginator/copyright
$datadir/doc/lirovan-paginator/changelog.gz
$datadir/man/man1/lirovan-paginator.1.gz
$datadir/man/man1/lirovan-paginate.1.gz"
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
manpage)
    # Every option that --help prints has an entry under OPTIONS, and the page names
    # none that the program does not have.
    program=$1 page=$2
    options_of() {
        grep -oE -- '-{1,2}[A-Za-z0-9][A-Za-z0-9-]*' | sort -u
    }
    # Option lines start with two spaces and a dash; the names end at the column gap.
    helped=$("$program" --help | sed -n 's/^  \(-[^ ].*\)$/\1/p' | sed 's/  .*//' | options_of)
    [ -n "$helped" ] || fail "$program --help lists no options"
    # The tag line of each .TP entry in the OPTIONS section, with \- read as a dash.
    paged=$(awk '/^\.SH/ { in_options = ($2 == "OPTIONS") }
                 in_options && tag { print; tag = 0 }
                 in_options && /^\.TP/ { tag = 1 }' "$page" | sed 's/\\-/-/g' | options_of)
    status=0
    for option in $helped; do
        echo "$paged" | grep -qx -- "$option" ||
            { echo "FAIL: $option is printed by --help but has no entry in $page" >&2; status=1; }
    done
    for option in $paged; do
        echo "$helped" | grep -qx -- "$option" ||
            { echo "FAIL: $page describes $option, which --help does not print" >&2; status=1; }
    done
    [ "$status" -eq 0 ] || exit 1
    echo "$page describes every option of $program:" $helped
    ;;
changelog)
    # The newest entry comes first: "PACKAGE (VERSION) DISTRIBUTION; urgency=...".
    changelog=$1 package=$2 version=$3
    first=$(head -n 1 "$changelog")
    expected="$package ($version) "
    case "$first" in
    "$expected"*) echo "newest changelog entry is $package $version" ;;
    *) fail "the first line of $changelog is '$first', not an entry for $package $version" ;;
    esac
    ;;
copyright)
    # The machine-readable format: a header naming the format, then paragraphs of
    # "Field: value" lines and indented continuation lines; each Files paragraph has a
    # Copyright and a License, and a licence without its text in that paragraph has a
    # stand-alone License paragraph with it.
    awk -v file="$1" '
        function complain(message) { print "FAIL: " file ":" NR ": " message > "/dev/stderr"; bad = 1 }
        function end_paragraph() {
            if (has_files && !has_copyright) complain("a Files paragraph without Copyright")
            if (has_files && !has_license) complain("a Files paragraph without License")
            if (has_files && has_license && !has_text) used[license] = NR
            if (!has_files && has_license && has_text) defined[license] = 1
            if (has_files) files++
            paragraph++
            if (paragraph == 1 && has_files) complain("the first paragraph is the header, not Files")
            if (paragraph > 1 && !has_files && has_copyright)
                complain("a Copyright field outside a Files paragraph")
            has_files = has_copyright = has_license = has_text = 0; in_license = 0
            open = 0
        }
        NR == 1 && $0 != "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" {
            complain("the first line must name the format 1.0 by its https address")
        }
        /^[ \t]*$/ { if (open) end_paragraph(); next }
        /^[ \t]/ {
            if (!open) complain("a continuation line opens a paragraph")
            if (in_license) has_text = 1
            next
        }
        /^[A-Za-z][A-Za-z0-9-]*:/ {
            open = 1
            name = $0; sub(/:.*/, "", name)
            value = $0; sub(/^[^:]*:[ \t]*/, "", value)
            in_license = (name == "License")
            if (name == "Files") has_files = 1
            if (name == "Copyright") has_copyright = 1
            if (name == "License") { has_license = 1; license = value }
            next
        }
        { complain("neither a field nor a continuation line: " $0) }
        END {
            if (open) end_paragraph()
            if (!files) complain("no Files paragraph")
            for (name in used) if (!(name in defined)) complain("licence " name " has no text")
            exit bad
        }' "$1" || fail "$1 is not in the machine-readable copyright format"
    echo "$1 is in the machine-readable copyright format"
    ;;
*)
    sed -n '2,10p' "$0" >&2
    exit 2
    ;;
esac
