#!/usr/bin/env bash
# Takes the README's screenshots of the main window and the character-set dialog under Xvfb.
# Usage: scripts/screenshots.sh path/to/varnik
# (writes docs/main-window.png, docs/fingerprint.png, docs/dialog.png,
# docs/recovery-sheet-1.png and -2.png, the first two pages of File > Recovery Sheet…, and
# docs/theme-light.png and docs/theme-dark.png, the window in a light and in a desktop's dark
# theme)
set -euo pipefail
cd "$(dirname "$0")/.."

program=$(realpath "$1")
for tool in xdotool import convert pdftoppm optipng; do
    command -v "$tool" >/dev/null || { echo "screenshots.sh: $tool is missing" >&2; exit 1; }
done
# On an X server of its own, which the launcher starts and ends.
if [ -z "${VARNIK_OWN_DISPLAY:-}" ]; then
    exec bash tests/onxvfb.sh bash scripts/screenshots.sh "$program"
fi

# Qt's own light palette, whatever theme the desktop that started the script has.
unset XDG_CURRENT_DESKTOP KDE_SESSION_VERSION QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE

scratch=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

cp "$program" "$scratch/varnik"
printf 'example.com\n    mail\talice\n    shop\nbank\t\xa7\xa7varnik hash=SHA-256 mode=grouped groups=1110000 length=16 set=\nwork\n    intranet\n' \
    >"$scratch/varnikstrings.txt"

# The settings file the window would otherwise ask about at start.
printf '[General]\nSelectedHashfunction=0\n' >"$scratch/varnik.ini"

(cd "$scratch" && exec ./varnik >/dev/null 2>&1) &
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
kill "$app"
wait "$app" 2>/dev/null || true
app=""

# The window in the light theme and in a desktop's dark one, each beside its find field with a
# text that matches nothing. The dark theme is KDE's Breeze Dark colour scheme, which Qt reads
# from kdeglobals in a KDE session without any plugin. A group with settings of its own shows
# both marks; the throwaway master password fills the strength bar three quarters.
mkdir -p "$scratch/theme/kde"
cat >"$scratch/theme/kde/kdeglobals" <<'SCHEME'
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:View]
BackgroundAlternate=35,38,41
BackgroundNormal=27,30,32
ForegroundNormal=252,252,252

[Colors:Window]
BackgroundNormal=42,46,50
ForegroundNormal=252,252,252
SCHEME
cp "$program" "$scratch/theme/varnik"
printf '[General]\nSelectedHashfunction=9\n' >"$scratch/theme/varnik.ini"
printf 'example.com\n    mail\talice\nbank\nwork\t\xa7\xa7varnik hash=SHA-256 mode=grouped groups=1110000 length=16 set=\n    intranet\n    wiki\n' \
    >"$scratch/theme/varnikstrings.txt"
for theme in light dark; do
    desktop=()
    [ "$theme" = dark ] \
        && desktop=(XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 XDG_CONFIG_HOME="$scratch/theme/kde")
    (cd "$scratch/theme" && exec env "${desktop[@]}" ./varnik >/dev/null 2>&1) &
    app=$!
    window=$(timeout 10 xdotool search --sync --name "^Varnik .* - strong unique passwords$")
    xdotool windowmove --sync "$window" 0 0
    xdotool windowfocus --sync "$window"
    xdotool type --delay 20 'qH7#vL2pXa'
    # Into the tree: open the last group, then make the password of the first string.
    xdotool key Tab End Right Home
    xdotool key Tab Tab Tab space
    sleep 0.5
    import -window "$window" "$scratch/made.png"
    xdotool key ctrl+f
    xdotool type --delay 20 'zq'
    sleep 0.5
    import -window "$window" "$scratch/find.png"
    convert "$scratch/made.png" "$scratch/find.png" +append "docs/theme-$theme.png"
    optipng -quiet -o5 "docs/theme-$theme.png"
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
done
echo "wrote docs/main-window.png, docs/fingerprint.png, docs/dialog.png, docs/recovery-sheet-*.png" \
    "and docs/theme-*.png"
