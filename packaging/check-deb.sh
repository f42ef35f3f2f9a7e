#!/bin/sh
# Makes the .deb from a build tree in a temporary folder and checks it as a Debian
# maintainer would: lintian must report no error, no warning and no informational or
# pedantic tag other than the accepted ones below, and the programs must carry the
# stack protector (lintian checks relro, PIE and bind-now itself). Run by CTest.
#
#   check-deb.sh CPACK CPACK_CONFIG
#
# Where lintian, dpkg-shlibdeps, file or readelf is missing, the check exits with 77,
# which CTest reports as skipped.
set -u

. "$(dirname "$0")/check-helpers.sh"

# Tags that are accepted, one per line: the tag, then why it is no fault of the package.
# Tags that can be mended are mended in the package itself (a stripping install also drops
# the .comment section, for binary-has-unneeded-section); add a tag here only with its reason.
accepted_tags='
hardening-no-fortify-functions every file is compiled with _FORTIFY_SOURCE=2 (the compile commands show it); the programs call read(), write(), readlink() and the mem* functions only on buffers whose size is known at run time alone, which the checked variants cannot take over, so no __*_chk symbol appears
'
# lintian's spelling list is English, and the window carries its texts in seven languages:
# these words are right in the language they belong to, so their spelling tags are no fault.
# One per line: the word lintian flags, then the language it is correct in. ("coment" is
# "comentários" cut at its first letter outside ASCII.)
accepted_spellings='
possibile it
coment pt_BR
'

[ $# -eq 2 ] || {
    sed -n '2,10p' "$0" >&2
    exit 2
}
cpack=$1 config=$2

need_tool lintian lintian
need_tool dpkg-shlibdeps dpkg-dev
need_tool file file
need_tool readelf binutils

work=$(mktemp -d "${TMPDIR:-/tmp}/lirovan-deb.XXXXXX") || fail "cannot make a temporary folder"
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT TERM

"$cpack" -G DEB -B "$work" --config "$config" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack could not make the package"
}
set -- "$work"/*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "cpack made no single .deb: $*"
deb=$1
echo "package: $(basename "$deb")"

# The stack protector leaves a call to __stack_chk_fail in any program with arrays on
# its stack; a program built without it has none.
dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb cannot unpack $deb"
for program in "$work"/root/usr/bin/*; do
    readelf --dyn-syms -W "$program" | grep -q ' __stack_chk_fail' ||
        fail "usr/bin/$(basename "$program") is built without the stack protector"
done

# lintian refuses to run as root unless told that this is meant.
allow_root=
[ "$(id -u)" -eq 0 ] && allow_root=--allow-root
lintian $allow_root --display-info --pedantic --tag-display-limit 0 \
    --fail-on error,warning "$deb" \
    >"$work/lintian.log" 2>&1
status=$?
cat "$work/lintian.log"
grep -q '^[EW]: ' "$work/lintian.log" && fail "lintian reports errors or warnings"
[ "$status" -eq 0 ] || fail "lintian failed with status $status"

# The informational and pedantic tags, as "I: package: tag [details]"; a spelling tag for a
# word of another language is dropped first.
unaccepted=$(grep -v -E "spelling-error-in-binary ($(echo "$accepted_spellings" |
    awk 'NF { printf "%s%s", sep, $1; sep = "|" }')) " "$work/lintian.log" |
    sed -n 's/^[IPX]: [^:]*: \([^ ]*\).*/\1/p' | sort -u |
    while read -r tag; do
        echo "$accepted_tags" | grep -q "^$tag " || echo "$tag"
    done)
[ -z "$unaccepted" ] || fail "lintian tags that are not accepted: $(echo $unaccepted)"
echo "lintian: no errors, no warnings, no tags beyond the accepted ones"
