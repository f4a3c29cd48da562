#!/usr/bin/env bash
# Takes the README's screenshots of the main window and the character-set dialog under Xvfb.
# Usage: scripts/screenshots.sh path/to/varnik
# (writes docs/main-window.png, docs/fingerprint.png, docs/dialog.png and
# docs/recovery-sheet-1.png and -2.png, the first two pages of File > Recovery Sheet…)
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "$1")
for tool in xdotool import convert pdftoppm; do
    command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing" >&2; exit 1; }
done
# On an X server of its own, which the launcher starts and ends.
if [ -z "${VARNIK_OWN_DISPLAY:-}" ]; then
    exec bash tests/onxvfb.sh bash scripts/screenshots.sh "$program"
fi

scratch=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

cp "$program" "$scratch/varnik"
printf 'example.com\n    mail\talice\n    shop\nbank\t\xa7\xa7varnik hash=SHA-256 mode=grouped groups=1110000 length=16 set=\nwork\n    intranet\n' \
    >"$scratch/varnikstrings.txt"

(cd "$scratch" && ./varnik >/dev/null 2>&1) &
app=$!
window=$(timeout 10 xdotool search --sync --name "^Varnik .* - strong unique passwords$")
xdotool windowmove --sync "$window" 0 0
xdotool windowfocus --sync "$window"
# Select a public string and make its password, so the window shows what it is for.
xdotool type --delay 20 "correct horse"
xdotool key Tab Down Up
xdotool key Tab Tab Tab space
sleep 0.5
import -window "$window" docs/main-window.png
# The master password field with its fingerprint, three times as large: under the 19-pixel-high
# menu bar, at x 60 and y 6 of the window's central widget, 217 by 19 pixels.
convert docs/main-window.png -crop 217x19+60+25 +repage -scale 300% docs/fingerprint.png

xdotool key ctrl+o
dialog=$(timeout 10 xdotool search --sync --name "Character Set Settings")
xdotool windowmove --sync "$dialog" 0 0
sleep 0.5
import -window "$dialog" docs/dialog.png
xdotool key Escape

# The recovery sheet, saved through its menu entry and laid out as the printer would.
xdotool windowfocus --sync "$window"
xdotool key alt+f r
question=$(timeout 10 xdotool search --sync --onlyvisible --name "^Recovery Sheet$")
xdotool windowfocus --sync "$question"
xdotool key alt+p
save=$(timeout 10 xdotool search --sync --onlyvisible --name "^Save Recovery Sheet$")
xdotool windowfocus --sync "$save"
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 20 "$scratch/sheet.pdf"
xdotool key Return
saved=$(timeout 10 xdotool search --sync --onlyvisible --name "^Recovery Sheet Saved$")
xdotool windowfocus --sync "$saved"
xdotool key Return
pdftoppm -f 1 -l 2 -r 60 -png "$scratch/sheet.pdf" "$scratch/sheet"
cp "$scratch/sheet-1.png" docs/recovery-sheet-1.png
cp "$scratch/sheet-2.png" docs/recovery-sheet-2.png
echo "wrote docs/main-window.png, docs/fingerprint.png, docs/dialog.png and docs/recovery-sheet-*.png"
