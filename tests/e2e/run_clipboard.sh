#!/usr/bin/env bash
# End-to-end test of what a copied password leaves behind: the real varnik executable on an X
# server of its own, beside a stand-in clipboard manager. Quitting hands the manager nothing and
# never waits on it; the option "Clear Clipboard After 30 Seconds" empties the clipboard 30
# seconds after a copy, unless another program has copied since.
# Usage: run_clipboard.sh path/to/varnik
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=clipboard
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[[ $# -eq 1 && -x "$1" ]] || {
    echo "usage: $0 path/to/varnik" >&2
    exit 2
}
program=$(realpath "$1")
here=$(realpath "$(dirname "${BASH_SOURCE[0]}")")

missing=()
for tool in xdotool xclip python3 md5sum; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || missing+=(python3-xlib)
((${#missing[@]} == 0)) \
    || skip "missing ${missing[*]}; scripts/deps.sh installs them (xdotool, xclip, python3-xlib)"

# Never the user's own desktop: the test types into whatever has the focus, and takes the place
# of the clipboard manager.
if [[ -z "${VARNIK_OWN_DISPLAY:-}" ]]; then
    exec bash "$here/../onxvfb.sh" bash "$0" "$program"
fi
note "Xvfb on $DISPLAY"

start_scratch "$program"
printf 'a\n' >"$appdir/varnikstrings.txt"
# MD5 in lower-case hex, so that the password is easy to compute here.
md5_ini='[General]\nSelectedHashfunction=2\nCharacterAllSelected=false\nCharactersHexLowercaseSelected=true\n'
master="Kq7vXz9w"
hex=$(printf '%s' "a$master" | md5sum | cut -d' ' -f1)
manager_log="$scratch/manager.log"

keys() { xdotool key --delay 40 "$@"; }
clipboard() { xclip -o -selection clipboard "$@"; }
clipboard_is() {
    local text
    text=$(clipboard 2>/dev/null) && [[ "$text" == "$1" ]]
}
# Nobody owns the clipboard, or its owner offers an empty text.
clipboard_empty() { ! clipboard >/dev/null 2>&1 || [[ -z "$(clipboard 2>/dev/null)" ]]; }
now_ms() { date +%s%3N; }

# start_manager [--silent]: a stand-in manager that owns CLIPBOARD_MANAGER from now on.
start_manager() {
    : >"$manager_log"
    /usr/bin/python3 "$here/clipboard_manager.py" "$manager_log" "$@" 2>"$scratch/manager.err" &
    manager=$!
    helpers=$manager
    wait_for 10 grep -qx ready "$manager_log" || abort "the stand-in clipboard manager did not start"
}
stop_manager() {
    kill "$manager" 2>/dev/null
    wait "$manager" 2>/dev/null
    manager=""
    helpers=""
}

# start_program INI: the program from its directory with that settings file, its window focused.
start_program() {
    printf '%b' "$1" >"$appdir/varnik.ini"
    (cd "$appdir" && exec env -u QT_QPA_PLATFORM bash "$launcher" ./varnik >"$scratch/out.log" 2>"$scratch/err.log") &
    app=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible \
        --name '^Varnik 2\.0\.0 - strong unique passwords$' | head -n1)
    [[ -n "$window" ]] || abort "the main window did not appear"
    xdotool windowfocus --sync "$window" || abort "could not focus the main window"
    # The focus starts in the password field.
    xdotool type --delay 40 "$master"
}

# make_and_copy DESCRIPTION KEYS... TEXT: Make (from the password field: the tree's "a", then
# Hide, the display and Make), then KEYS from Make to a copy button, which must copy TEXT.
make_and_copy() {
    keys Tab Down Up Tab Tab Tab space
    copy_from_make "$@"
}
copy_from_make() {
    keys "${@:2:$#-2}"
    local text=${!#}
    wait_for 10 clipboard_is "$text" || abort "$1: the clipboard holds '$(clipboard 2>&1)'"
}

# quit_program DESCRIPTION: Ctrl+Q; the program must end with exit code 0 within 10 s. Prints
# nothing; sets quit_ms to the time from the key to the end of the process.
quit_program() {
    local start
    start=$(now_ms)
    keys ctrl+q
    wait_for 10 bash -c "! kill -0 $app" || abort "$1: the program is still running"
    quit_ms=$(($(now_ms) - start))
    wait "$app"
    local code=$?
    app=""
    check_equal "$1: exit code" 0 "$code"
}

# A manager that answers: at quit it would fetch and keep whatever the program still offers.
for copy in Copy "Copy first 8 Chars"; do
    start_manager
    start_program "$md5_ini"
    if [[ "$copy" == Copy ]]; then
        make_and_copy "$copy" Tab Tab space "$hex"
    else
        make_and_copy "$copy" Tab Tab Tab space "${hex:0:8}"
    fi
    quit_program "quit after $copy"
    sleep 0.5
    check_equal "after $copy the clipboard manager was asked for nothing and got nothing" ready \
        "$(cat "$manager_log")"
    if ((quit_ms < 1000)); then
        pass "after $copy quitting took ${quit_ms} ms"
    else
        fail "after $copy quitting took ${quit_ms} ms"
    fi
    stop_manager
done

# A manager that never answers: Qt would wait 5 s for it.
start_manager --silent
start_program "$md5_ini"
make_and_copy "Copy" Tab Tab space "$hex"
quit_program "quit beside a manager that does not answer"
if ((quit_ms < 1000)); then
    pass "beside a manager that does not answer quitting took ${quit_ms} ms"
else
    fail "beside a manager that does not answer quitting took ${quit_ms} ms"
fi
stop_manager

# The timed clear, off by default, set here through the settings file.
start_program "${md5_ini}ClearClipboardAfter30Seconds=true\n"
make_and_copy "Copy with the timed clear" Tab Tab space "$hex"
copied=$SECONDS
sleep 25
check_equal "25 s after a copy the clipboard still holds it" "$hex" "$(clipboard 2>&1)"
if wait_for $((copied + 40 - SECONDS)) clipboard_empty; then
    pass "about 30 s after a copy the clipboard is empty ($((SECONDS - copied)) s)"
else
    fail "40 s after a copy the clipboard holds '$(clipboard 2>&1)'"
fi
# Another program copies after the program did: its text stays, through the delay and the quit.
# Copy emptied the display: from Copy back to Make, make again, and Copy.
xdotool windowfocus --sync "$window"
keys shift+Tab shift+Tab space
copy_from_make "Copy before another program's copy" Tab Tab space "$hex"
copied=$SECONDS
printf foreign | xclip -i -selection clipboard
wait_for 5 clipboard_is foreign || abort "xclip could not take the clipboard"
sleep $((copied + 35 - SECONDS))
check_equal "35 s after the copy another program's newer copy is still there" foreign \
    "$(clipboard 2>&1)"
xdotool windowfocus --sync "$window"
quit_program "quit after another program's copy"
check_equal "after quitting another program's copy is still there" foreign "$(clipboard 2>&1)"

if grep -qF -e "$master" -e "$hex" "$scratch/out.log" "$scratch/err.log"; then
    fail "a secret in the program's output"
fi

summary
((failed == 0))
