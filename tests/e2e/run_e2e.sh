#!/usr/bin/env bash
# End-to-end test: runs the real varnik executable on its own Xvfb and drives it with the keyboard.
# Usage: run_e2e.sh path/to/varnik path/to/the.desktop
# VARNIK_VERSION is the version the window's title must show (ctest sets it from the build).
# Set VARNIK_E2E_SCREENSHOTS to a directory to keep pictures of the main window and the dialog.
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=e2e
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[[ $# -eq 2 && -x "$1" && -f "$2" && -n "${VARNIK_VERSION:-}" ]] || {
    echo "usage: VARNIK_VERSION=x.y.z $0 path/to/varnik path/to/the.desktop" >&2
    exit 2
}
program=$(realpath "$1")
desktop=$(realpath "$2")

missing=()
for tool in xdotool xclip python3 md5sum sha1sum; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
    echo "e2e: SKIPPED: missing ${missing[*]}; scripts/deps.sh installs them (xdotool, xclip)" >&2
    exit 77
fi

# Never the user's own desktop: the test types into whatever has the focus.
if [[ -z "${VARNIK_OWN_DISPLAY:-}" ]]; then
    exec bash "$(dirname "$0")/../onxvfb.sh" bash "$0" "$program" "$desktop"
fi
note "Xvfb on $DISPLAY"

start_scratch "$program"
printf 'a\n    nested\nz\n' >"$appdir/varnikstrings.txt"
printf '[General]\nSelectedHashfunction=2\nCharacterAllSelected=false\nCharactersHexLowercaseSelected=true\n' \
    >"$appdir/varnik.ini"

# shellcheck source=drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"

# find_visible TITLE_REGEX: prints the id of the visible window with that title, waiting for it.
find_visible() {
    timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n1
}

gone() { ! xdotool search --onlyvisible --name "$1"; }

# answer_box TITLE_REGEX KEYS...: the modal box must show up, KEYS answer it, and it must close.
answer_box() {
    local title=$1 box
    shift
    box=$(find_visible "$title")
    [[ -n "$box" ]] || abort "the box '$title' did not appear"
    pass "box '$title' shown"
    xdotool windowfocus --sync "$box"
    keys "$@"
    wait_for 10 gone "$title" || abort "the box '$title' did not close"
}

# close_message_box TITLE_REGEX: Return presses the box's OK button; back to the main window.
close_message_box() {
    answer_box "$1" Return
    focus_main
}

# answer_quit_question KEYS...: the question about unsaved strings. The focus starts on Save, the
# default; Tab moves it to Discard; Escape is Cancel.
answer_quit_question() { answer_box '^Unsaved Strings$' "$@"; }

clipboard() { xclip -o -selection clipboard "$@"; }
# Only a clipboard that the program owns counts: xclip fails while nobody owns it.
clipboard_is() {
    local text
    text=$(clipboard 2>/dev/null) && [[ "$text" == "$1" ]]
}

# expect_clipboard DESCRIPTION TEXT: waits until the program has put TEXT on the clipboard.
expect_clipboard() {
    if wait_for 10 clipboard_is "$2"; then
        pass "$1"
    else
        fail "$1: clipboard holds '$(clipboard 2>&1)', expected '$2'"
    fi
}

fingerprint() { (cd "$appdir" && ls -A && md5sum varnikstrings.txt varnik.ini); }

# The master password and every password derived from it must never reach the program's output.
check_no_secrets() {
    local secret leaked=""
    for secret in "$@"; do
        grep -qF -- "$secret" "$scratch/out$run.log" "$scratch/err$run.log" && leaked+=" '$secret'"
    done
    if [[ -z "$leaked" ]]; then
        pass "run $run: no secret on stdout or stderr"
    else
        fail "run $run: secrets in the program's output:$leaked"
    fi
}

# screenshot WINDOW NAME: only on request, after the window had time to paint.
screenshot() {
    [[ -n "${VARNIK_E2E_SCREENSHOTS:-}" ]] && command -v import >/dev/null || return 0
    sleep 0.5
    timeout 10 import -window "$1" "$VARNIK_E2E_SCREENSHOTS/$2.png"
}

# close_window WINDOW: what a window manager sends when the user closes the window.
close_window() {
    python3 - "$1" <<'EOF' || fail "could not send WM_DELETE_WINDOW"
import ctypes
import sys

xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
xlib.XOpenDisplay.restype = ctypes.c_void_p
xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
xlib.XInternAtom.restype = ctypes.c_ulong
xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                            ctypes.c_void_p]
xlib.XFlush.argtypes = [ctypes.c_void_p]
xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]


class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]


display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("cannot open the display")
window = int(sys.argv[1])
event = Event()
event.xclient.type = 33  # ClientMessage
event.xclient.window = window
event.xclient.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
event.xclient.format = 32
event.xclient.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event))
xlib.XFlush(display)
xlib.XCloseDisplay(display)
EOF
}

# map_onto_set HEXDIGEST SET: the digest's bytes mapped onto the set with a running index.
map_onto_set() {
    local hex=$1 set=$2 index=0 result="" i
    for ((i = 0; i < ${#hex}; i += 2)); do
        index=$(((index + 16#${hex:i:2}) % ${#set}))
        result+=${set:index:1}
    done
    printf '%s' "$result"
}

md5_of() { printf '%s' "$1" | md5sum | cut -d' ' -f1; }
sha1_of() { printf '%s' "$1" | sha1sum | cut -d' ' -f1; }

master="bc"
edited=mail.example.org

# --- Run 1: derive, copy, edit and save the strings, change and save the settings, quit. ---
start_program
check_equal "window title" "Varnik $VARNIK_VERSION - strong unique passwords" "$(xdotool getwindowname "$window")"
# X11 desktops match the window to its desktop entry by the window's class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
if [[ -n "$wm_class" ]] && xdotool search --class "^$wm_class\$" | grep -qx "$window"; then
    pass "the window's class is the desktop entry's StartupWMClass"
else
    fail "the window's class is not the desktop entry's StartupWMClass '$wm_class'"
fi

# The focus starts in the password field. Tabbing into the tree makes "a" current without
# selecting it; Down and Up select it as a user would see it.
# Focus chain: password, tree, Hide, display, Make, hash box, Copy, Copy first 8 Chars.
xdotool type --delay 40 "$master"
keys Tab Down Up Tab Tab Tab space
keys Tab Tab space
hex_abc=$(md5_of "a$master")
expect_clipboard "Make then Copy gives MD5 in lower-case hex" "$hex_abc"
targets=$(clipboard -t TARGETS 2>&1)
if grep -qx 'x-kde-passwordManagerHint' <<<"$targets"; then
    pass "the clipboard offers x-kde-passwordManagerHint"
else
    fail "the clipboard offers no x-kde-passwordManagerHint: $targets"
fi
check_equal "the password manager hint says secret" secret \
    "$(clipboard -t x-kde-passwordManagerHint 2>&1)"

# Copying cleared the display, so a second Copy puts an empty text on the clipboard.
keys space
expect_clipboard "Copy after Copy gives an empty text" ""

# Back to Make, then forward to "Copy first 8 Chars".
keys shift+Tab shift+Tab space
screenshot "$window" main-window
keys Tab Tab Tab space
expect_clipboard "Copy first 8 Chars gives the first eight characters" "${hex_abc:0:8}"

# Ctrl+N adds "[No data]" as the first child of "a" and selects it; F2 edits it in place.
keys Tab Tab ctrl+n F2 ctrl+a
xdotool type --delay 40 "$edited"
keys Return ctrl+s
close_message_box '^Strings saved$'
# The dots keep the final line feeds from being stripped.
check_equal "the strings file holds the new child" \
    "$(printf 'a\n    %s\n    nested\nz\n.' "$edited")" "$(cat "$appdir/varnikstrings.txt"; echo .)"

# The edited child is the current public string now.
keys Tab Tab Tab space Tab Tab space
hex_edited=$(md5_of "$edited$master")
expect_clipboard "the edited string is the public string" "$hex_edited"

# From Copy back to the hash box: Down five times goes from MD5 to SHA-1.
keys shift+Tab Down Down Down Down Down

# In the dialog the focus starts on OK; Tab, Tab reaches "All printable ASCII characters". Down
# moves the focus to the grouped radio button without checking it, and space checks it. Qt keeps
# only the radio button that last had the focus in the tab chain, so one Tab reaches "a-z", which
# space unchecks. Return accepts the dialog.
keys ctrl+o
dialog=$(find_visible '^Character Set Settings$')
[[ -n "$dialog" ]] || abort "Ctrl+O did not open the Character Set Settings dialog"
pass "Ctrl+O opens the Character Set Settings dialog"
xdotool windowfocus --sync "$dialog"
keys Tab Tab Down space Tab space
screenshot "$dialog" dialog
keys Return
wait_for 10 gone '^Character Set Settings$' || abort "Return did not close the dialog"
focus_main

# File menu: "&Save Strings", "Save Settings", "E&xit".
keys alt+f Down Return
close_message_box '^Settings Saved$'
keys ctrl+q
wait_exit "run $run: Ctrl+Q"
check_no_secrets "$master" "$hex_abc" "$hex_edited"

ini=$(cat "$appdir/varnik.ini")
for line in SelectedHashfunction=7 CharacterAllSelected=false CharacterGroupedSelected=true \
    CharactersHexLowercaseSelected=false CharactersHexUppercaseSelected=false \
    CharactersCustomSelected=false GroupAlphaLowercaseSelected=false \
    GroupAlphaUppercaseSelected=true GroupNumSelected=true GroupSpecial1Selected=true \
    GroupSpecial2Selected=true GroupSpecial3Selected=true GroupSpecial4Selected=true \
    CustomCharacterSet=; do
    if grep -qxF -- "$line" <<<"$ini"; then
        pass "the settings file holds $line"
    else
        fail "the settings file lacks $line:"$'\n'"$ini"
    fi
done
check_equal "the settings file starts with [General]" "[General]" "$(head -n1 <<<"$ini")"

# --- Run 2: the saved settings come back; closing the window ends the program. ---
start_program
xdotool type --delay 40 "$master"
keys Tab Down Up Tab Tab Tab space Tab Tab space
# Grouped mode without a-z: every printable ASCII character except the lower-case letters.
no_lowercase=""
for ((code = 33; code <= 126; code++)); do
    ((code >= 97 && code <= 122)) && continue
    printf -v character '%b' "\\x$(printf %x "$code")"
    no_lowercase+=$character
done
grouped_abc=$(map_onto_set "$(sha1_of "a$master")" "$no_lowercase")
expect_clipboard "after a restart SHA-1 on the groups without a-z is used" "$grouped_abc"

before=$(fingerprint)
close_window "$window"
wait_exit "run $run: closing the window"
check_equal "run $run: closing the window writes no file" "$before" "$(fingerprint)"
check_no_secrets "$master" "$grouped_abc"

# --- Run 3: the missing public string is reported; Ctrl+Q after a change saves nothing. ---
start_program
before=$(fingerprint)
# Without entering the tree nothing is current: from the password field back to Make.
keys shift+Tab shift+Tab shift+Tab shift+Tab space
close_message_box '^No Public String selected$'
keys ctrl+n
keys ctrl+q
answer_quit_question Tab space
wait_exit "run $run: Ctrl+Q after an unsaved change, then Discard"
check_equal "run $run: Discard writes no file" "$before" "$(fingerprint)"

# --- Run 4: the question before unsaved strings are dropped. Cancel keeps the program open,
# and Save on closing the window saves before the program ends. ---
start_program
before=$(fingerprint)
# From the password field into the tree, where "a" becomes current and Ctrl+Z and Ctrl+Shift+Z
# undo and redo tree edits; Ctrl+N adds a first child to "a".
keys Tab ctrl+n ctrl+q
answer_quit_question Escape
if kill -0 "$app" 2>/dev/null; then
    pass "run $run: Cancel keeps the program running"
else
    fail "run $run: the program ended after Cancel"
fi
check_equal "run $run: Cancel writes no file" "$before" "$(fingerprint)"
focus_main
keys ctrl+z ctrl+shift+z
close_window "$window"
answer_quit_question Return
# The confirmation comes before the program ends, so there is no main window to go back to.
answer_box '^Strings saved$' Return
wait_exit "run $run: closing the window, then Save"
check_equal "run $run: Save wrote the new node" \
    "$(printf 'a\n    [No data]\n    %s\n    nested\nz\n.' "$edited")" \
    "$(cat "$appdir/varnikstrings.txt"; echo .)"

# --- Run 5: an edit undone leaves nothing unsaved, so Ctrl+Q quits without a question. ---
start_program
before=$(fingerprint)
keys Tab ctrl+n ctrl+z ctrl+q
wait_exit "run $run: Ctrl+Q after an edit and its undo"
check_equal "run $run: nothing written" "$before" "$(fingerprint)"

# --- Run 6: secrets stay out of the primary selection; the process writes no core file. ---
primary() { xclip -o -selection primary 2>/dev/null; }
not_foreign() { [[ "$(primary)" != foreign ]]; }
# Another program's selection, which the program may replace but never with a secret.
own_primary() {
    printf foreign | xclip -i -selection primary
    wait_for 5 bash -c '[[ "$(xclip -o -selection primary 2>/dev/null)" == foreign ]]'
}
# expect_no_secret_in_primary DESCRIPTION SECRET: after the program handled the selection.
expect_no_secret_in_primary() {
    wait_for 3 not_foreign
    sleep 0.2
    local held
    held=$(primary)
    if [[ -n "$2" && "$held" != *"$2"* ]]; then
        pass "$1"
    else
        fail "$1: the primary selection holds '$held'"
    fi
}

printf '[General]\nSelectedHashfunction=2\nCharacterAllSelected=false\nCharactersHexLowercaseSelected=true\n' \
    >"$appdir/varnik.ini"
start_program
check_equal "run $run: the core-file limit is zero" "0 0" \
    "$(awk '/^Max core file size/ {print $5, $6}' "/proc/$app/limits")"
secret_master="Kq7vXz9w"
xdotool type --delay 40 "$secret_master"
# Into the tree to make "a" current, on to Hide to show the password, back to the field.
keys Tab Down Up Tab space shift+Tab shift+Tab
own_primary
keys ctrl+a
expect_no_secret_in_primary "selecting the shown password with Ctrl+A" "$secret_master"
own_primary
keys End shift+Home
expect_no_secret_in_primary "selecting the shown password with Shift+Home" "$secret_master"
# Copying or cutting the shown password is refused: another program's clipboard stays its own,
# and the field keeps its text, which the password below is made from.
printf foreign | xclip -i -selection clipboard
wait_for 5 clipboard_is foreign
keys ctrl+a ctrl+c ctrl+Insert shift+Delete ctrl+x
sleep 0.3
check_equal "copies and cuts out of the shown password leave the clipboard alone" foreign \
    "$(clipboard 2>&1)"
# Hide again, then Make; the display holds the MD5 of "a" and the master password.
keys Tab Tab space Tab Tab space
hex_secret=$(md5_of "a$secret_master")
keys shift+Tab
own_primary
keys ctrl+a
expect_no_secret_in_primary "selecting the whole display with Ctrl+A" "${hex_secret:0:8}"
# A press inside the selection would start a drag: End clears it first.
keys End
geometry=$(xdotool getwindowgeometry --shell "$window")
eval "$geometry"
own_primary
xdotool mousemove $((X + 10)) $((Y + 335)) mousedown 1 mousemove $((X + 150)) $((Y + 335)) \
    mousemove $((X + 300)) $((Y + 335)) mouseup 1
expect_no_secret_in_primary "selecting in the display with the mouse" "${hex_secret:0:8}"
# The display has the focus again: select all and Copy (Make, hash box, Copy) copies it all.
keys ctrl+a Tab Tab Tab space
expect_clipboard "Copy with everything selected copies the whole password" "$hex_secret"
# Make again (Copy emptied the display), select five characters and Copy just those.
keys shift+Tab shift+Tab space shift+Tab Home shift+Right shift+Right shift+Right shift+Right \
    shift+Right
keys Tab Tab Tab space
expect_clipboard "Copy with five characters selected copies those five" "${hex_secret:0:5}"
check_equal "the copied selection is marked as a secret" secret \
    "$(clipboard -t x-kde-passwordManagerHint 2>&1)"
expect_no_secret_in_primary "after the copies the primary selection holds no password" \
    "${hex_secret:0:5}"
keys ctrl+q
wait_exit "run $run: Ctrl+Q"
check_no_secrets "$secret_master" "$hex_secret"

# --- Run 7: other programs of the same user can read nothing of the running program. ---
# Root may read any process: as root the program and the probes run as nobody instead.
as_user=()
user_runtime="$XDG_RUNTIME_DIR"
if [[ $(id -u) -eq 0 ]]; then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod 755 "$scratch"
    user_runtime="$scratch/user-runtime"
    mkdir -m 700 "$user_runtime"
    chown 65534:65534 "$user_runtime"
fi
run=$((run + 1))
(cd "$appdir" && exec env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$user_runtime" bash "$launcher" \
    "${as_user[@]}" ./varnik >"$scratch/out$run.log" 2>"$scratch/err$run.log") &
app=$!
window=$(timeout 15 xdotool search --sync --onlyvisible --name "$main_title" | head -n1)
[[ -n "$window" ]] || abort "run $run: the main window did not appear"
focus_main
xdotool type --delay 40 "$secret_master"
owners=$(stat -c %u "/proc/$app/mem" "/proc/$app/environ" "/proc/$app/status" | tr '\n' ' ')
check_equal "run $run: the program's memory, environment and state belong to root" "0 0 0 " "$owners"
# A process of the same user that may be read, to show that the probe can read one.
"${as_user[@]}" sleep 30 &
neighbour=$!
sleep 0.2
if "${as_user[@]}" cat "/proc/$neighbour/environ" >/dev/null 2>&1; then
    pass "run $run: the user's ordinary processes can be read"
else
    fail "run $run: the probe cannot read even an ordinary process"
fi
kill "$neighbour"
if "${as_user[@]}" cat "/proc/$app/environ" >/dev/null 2>&1; then
    fail "run $run: another program of the user read the program's environment"
else
    pass "run $run: another program of the user cannot read the program's environment"
fi
keys ctrl+q
wait_exit "run $run: Ctrl+Q"
check_no_secrets "$secret_master"

# --- Run 8: typed text survives opening the Strings menu, and the keyboard's menu key and
# Shift+F10 open the tree's menu; a tab and what follows it stay in the file. ---
printf 'a\n    nested\nz\tnote for z\n' >"$appdir/varnikstrings.txt"
start_program
# Tab makes "a" current; F2 and the new text, then the Strings menu opened and closed.
keys Tab F2 ctrl+a
xdotool type --delay 40 "bank"
keys alt+s Escape Escape ctrl+s
close_message_box '^Strings saved$'
check_equal "run $run: the text typed before the Strings menu opened is saved" \
    "$(printf 'bank\n    nested\nz\tnote for z\n.')" "$(cat "$appdir/varnikstrings.txt"; echo .)"
# The menu key's menu: Insert Row is its first entry, and Escape keeps the new row's name.
# Shift+F10's: Insert Child its second, under the new row.
keys Menu Down Return Escape shift+F10 Down Down Return ctrl+s
close_message_box '^Strings saved$'
check_equal "run $run: the menu key and Shift+F10 reach the tree's menu" \
    "$(printf 'bank\n    nested\n[No data]\n    [No data]\nz\tnote for z\n.')" \
    "$(cat "$appdir/varnikstrings.txt"; echo .)"
keys ctrl+q
wait_exit "run $run: Ctrl+Q after saving"

summary
((failed == 0))
