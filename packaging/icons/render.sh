#!/bin/sh
# Renders the icon files of the program from packaging/icons/varnik.svg.
# Needs rsvg-convert (librsvg2-bin), optipng and ImageMagick's convert.
set -eu
top=$(cd "$(dirname "$0")/../.." && pwd)
art=$top/packaging/icons/varnik.svg
hicolor=$top/packaging/icons/hicolor
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for size in 16 32 48; do
    mkdir -p "$hicolor/${size}x${size}/apps"
    rsvg-convert -w "$size" -h "$size" "$art" -o "$work/$size.png"
    # -nc/-nb keep the 8-bit RGBA colour type that the program's resource needs.
    optipng -quiet -o7 -nc -nb -strip all "$work/$size.png"
    cp "$work/$size.png" "$hicolor/${size}x${size}/apps/varnik.png"
done
mkdir -p "$hicolor/scalable/apps"
cp "$art" "$hicolor/scalable/apps/varnik.svg"
cp "$work/48.png" "$top/gui/icon.png"

# Windows icon group: 48, 32 and 16 px at 32 bits per pixel, then 32 and 16 px
# with a 256-colour palette and a one-bit transparency mask.
convert "$work/48.png" "$work/32.png" "$work/16.png" \
    \( "$work/32.png" -channel A -threshold 50% +channel -colors 255 -type PaletteMatte \) \
    \( "$work/16.png" -channel A -threshold 50% +channel -colors 255 -type PaletteMatte \) \
    "$top/packaging/windows/varnik.ico"
