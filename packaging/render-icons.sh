#!/usr/bin/env bash
# Renders the PNG sizes and the Windows icon from the SVG. The results are kept in
# the repository, so a build needs neither tool; run this after changing the SVG.
# Needs librsvg2-bin (rsvg-convert) and icoutils (icotool).
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/icons"

id=org.quorvel.Paginator
sizes=(16 24 32 48 64 128 256 512)

for size in "${sizes[@]}"; do
    mkdir -p "${size}x${size}"
    rsvg-convert --width "$size" --height "$size" --output "${size}x${size}/$id.png" "$id.svg"
done

# Small sizes as classic bitmaps, 256 as PNG: the form Windows and NSIS both read.
icotool --create --output "$id.ico" \
    16x16/$id.png 24x24/$id.png 32x32/$id.png 48x48/$id.png --raw=256x256/$id.png
