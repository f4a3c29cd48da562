#!/usr/bin/env bash
# End-to-end test on a real Wayland compositor: the real varnik executable under a headless sway,
# driven with wtype. The window's app_id must be the desktop entry's name, a copy must be marked
# as a secret, a selection in the display must put no password on the primary selection, and
# with the timed clear on the clipboard must be empty about 30 s after the last copy.
# Usage: run_wayland.sh path/to/varnik path/to/the.desktop
# VARNIK_VERSION is the version the window's title must show (ctest sets it from the build).
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=wayland
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[[ $# -eq 2 && -x "$1" && -f "$2" && -n "${VARNIK_VERSION:-}" ]] || {
    echo "usage: VARNIK_VERSION=x.y.z $0 path/to/varnik path/to/the.desktop" >&2
    exit 2
}
program=$(realpath "$1")
desktop_id=$(basename "$2" .desktop)

missing=()
for tool in sway swaymsg wtype wl-copy wl-paste setpriv python3 md5sum; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
((${#missing[@]} == 0)) \
    || skip "missing ${missing[*]}; scripts/deps.sh installs them (sway, wtype, wl-clipboard)"

scratch=$(mktemp -d)
sway=""
app=""
cleanup() {
    [[ -n "$app" ]] && kill "$app" 2>/dev/null
    [[ -n "$sway" ]] && kill "$sway" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP PIPE

# sway refuses to run as root: then the compositor, the program and every client run as nobody,
# in folders of that user's own.
as_user=()
if [[ $(id -u) -eq 0 ]]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod 755 "$scratch"
runtime="$scratch/runtime"
appdir="$scratch/app"
mkdir -m 700 "$runtime" "$scratch/home"
mkdir "$appdir"
cp "$program" "$appdir/varnik"
printf 'a\n    nested\nz\n' >"$appdir/varnikstrings.txt"
# The timed clear is on, so that the end of the test sees the last copy go.
printf '[General]\nSelectedHashfunction=2\nCharacterAllSelected=false\nCharactersHexLowercaseSelected=true\nClearClipboardAfter30Seconds=true\n' \
    >"$appdir/varnik.ini"
# One output, no X server, no bar: only what the test looks at.
printf 'xwayland disable\noutput HEADLESS-1 resolution 1024x768\n' >"$scratch/sway.config"
((${#as_user[@]} == 0)) || chown -R 65534:65534 "$runtime" "$scratch/home" "$appdir"

session=(env -u DISPLAY -u WAYLAND_DISPLAY -u SWAYSOCK -u DBUS_SESSION_BUS_ADDRESS
    XDG_RUNTIME_DIR="$runtime" HOME="$scratch/home")
"${session[@]}" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${as_user[@]}" sway -c "$scratch/sway.config" >"$scratch/sway.log" 2>&1 &
sway=$!

# The compositor's two sockets, in the runtime folder that is this test's alone.
socket() {
    local found
    found=$(compgen -G "$runtime/$1") && echo "${found%%$'\n'*}"
}
if ! wait_for 15 socket 'sway-ipc.*.sock' || ! wait_for 15 socket 'wayland-[0-9]'; then
    cat "$scratch/sway.log" >&2
    abort "sway did not start"
fi
session+=(SWAYSOCK="$(socket 'sway-ipc.*.sock')" WAYLAND_DISPLAY="$(basename "$(socket 'wayland-[0-9]')")")
client() { "${session[@]}" "${as_user[@]}" "$@"; }
wait_for 15 client swaymsg -t get_outputs || abort "sway answers no request"
note "sway on $(basename "$(socket 'wayland-[0-9]')")"

(cd "$appdir" && exec "${session[@]}" QT_QPA_PLATFORM=wayland bash "$launcher" \
    "${as_user[@]}" ./varnik \
    >"$scratch/out.log" 2>"$scratch/err.log") &
app=$!

# window_property NAME: the named property of the program's window in sway's tree, told by the
# process id; fails while there is no such window.
window_property() {
    client swaymsg -r -t get_tree | python3 -c '
import json, sys
def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
found = [v for v in views(json.load(sys.stdin)) if v.get("pid") == int(sys.argv[1])]
if not found:
    sys.exit(1)
print(found[0].get(sys.argv[2]))' "$app" "$1"
}
shown_or_ended() { window_property app_id || ! kill -0 "$app"; }
wait_for 15 shown_or_ended
if ! window_property app_id >/dev/null 2>&1; then
    if grep -q 'Could not find the Qt platform plugin "wayland"' "$scratch/err.log"; then
        skip "Qt's Wayland platform is missing; scripts/deps.sh installs it (qt6-wayland)"
    fi
    cat "$scratch/err.log" >&2
    abort "the main window did not appear"
fi
check_equal "the window's app_id is the desktop entry's name" "$desktop_id" \
    "$(window_property app_id)"
check_equal "the window's title" "Varnik $VARNIK_VERSION - strong unique passwords" \
    "$(window_property name)"
wait_for 10 eval '[[ "$(window_property focused)" == True ]]' || abort "the window has no focus"

# Each wtype is a new keyboard with a key map of its own, and the first key that comes with a new
# key map may be lost or read in the old map: a lone Shift, which changes nothing, goes first,
# and the program gets time to take the new map.
first_key=(-k Shift_L -s 200)
type_text() { client wtype "${first_key[@]}" -d 40 "$1"; }
# keys KEY...: each key pressed and released in turn; ctrl+KEY holds Control for that key, and
# shift+KEY Shift.
keys() {
    local key arguments=("${first_key[@]}")
    for key in "$@"; do
        if [[ "$key" == ctrl+* ]]; then
            arguments+=(-M ctrl -k "${key#ctrl+}" -m ctrl)
        elif [[ "$key" == shift+* ]]; then
            arguments+=(-M shift -k "${key#shift+}" -m shift)
        else
            arguments+=(-k "$key")
        fi
        arguments+=(-s 40)
    done
    client wtype -d 40 "${arguments[@]}"
}

clipboard() { client wl-paste --no-newline "$@"; }
clipboard_is() {
    local text
    text=$(clipboard 2>/dev/null) && [[ "$text" == "$1" ]]
}

master="Kq7vXz9w"
hex=$(printf '%s' "a$master" | md5sum | cut -d' ' -f1)
# The focus starts in the password field. Focus chain: password, tree, Hide, display, Make, hash
# box, Copy, Copy first 8 Chars. Down and Up select "a" in the tree.
type_text "$master"
keys Tab Down Up Tab Tab Tab space
keys Tab Tab space
if wait_for 10 clipboard_is "$hex"; then
    pass "Make then Copy gives MD5 in lower-case hex"
else
    fail "Make then Copy: the clipboard holds '$(clipboard 2>&1)', expected '$hex'"
fi
types=$(clipboard --list-types 2>&1)
if grep -qx 'x-kde-passwordManagerHint' <<<"$types"; then
    pass "the clipboard offers x-kde-passwordManagerHint"
else
    fail "the clipboard offers no x-kde-passwordManagerHint: $types"
fi
check_equal "the password manager hint says secret" secret \
    "$(clipboard --type x-kde-passwordManagerHint 2>&1)"

# Another program's primary selection, which the program may take but never fill with a secret.
primary() { clipboard --primary 2>/dev/null; }
own_primary() {
    client wl-copy --primary foreign 2>>"$scratch/wl-copy.log"
    wait_for 5 eval '[[ "$(primary)" == foreign ]]'
}
expect_no_secret_in_primary() { # description secret
    sleep 0.5
    local held
    held=$(primary)
    if [[ "$held" != *"$2"* ]]; then
        pass "$1"
    else
        fail "$1: the primary selection holds '$held'"
    fi
}
# expect_copy DESCRIPTION TEXT: Copy (Make, hash box, Copy from the display) copies TEXT, which
# also shows that the selection before it was really made.
expect_copy() {
    keys Tab Tab Tab space
    if wait_for 10 clipboard_is "$2"; then
        pass "$1"
    else
        fail "$1: the clipboard holds '$(clipboard 2>&1)', expected '$2'"
    fi
}
tail=${hex: -5}
# Copy emptied the display: back to Make, make again, then into the display.
keys shift+Tab shift+Tab space shift+Tab
own_primary || abort "wl-copy could not take the primary selection"
keys End shift+Left shift+Left shift+Left shift+Left shift+Left
expect_no_secret_in_primary "selecting five characters of the display with Shift+Left" "$tail"
expect_copy "Copy with five characters selected copies those five" "$tail"
keys shift+Tab shift+Tab space shift+Tab
own_primary || abort "wl-copy could not take the primary selection"
keys ctrl+a
expect_no_secret_in_primary "selecting the whole display with Ctrl+A" "${hex:0:8}"
expect_copy "Copy with everything selected copies the whole password" "$hex"
copied=$SECONDS

# Nobody offers a selection, or its owner offers an empty text.
clipboard_empty() { ! clipboard >/dev/null 2>&1 || [[ -z "$(clipboard 2>/dev/null)" ]]; }
if clipboard_empty; then
    fail "the clipboard is empty right after the copy"
elif wait_for $((copied + 40 - SECONDS)) clipboard_empty && ((SECONDS - copied >= 25)); then
    pass "about 30 s after the last copy the clipboard is empty ($((SECONDS - copied)) s)"
else
    fail "$((SECONDS - copied)) s after the last copy the clipboard holds '$(clipboard 2>&1)'"
fi

if grep -qF -e "$master" -e "$hex" "$scratch/out.log" "$scratch/err.log"; then
    fail "a secret in the program's output"
else
    pass "no secret on stdout or stderr"
fi

summary
((failed == 0))
