#!/usr/bin/env bash
# End-to-end test of one copy per session, on the real program and its own Xvfb: --new-window and
# VARNIK_NEW_WINDOW=1 open copies of their own; a plain second start exits with 0 and opens no
# window, the first copy is left, its window is raised above the others, and it shows the find
# field open, which takes what is typed once the window has the focus.
# Usage: run_single_e2e.sh path/to/varnik
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=e2e_single
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[[ $# -eq 1 && -x "$1" ]] || {
    echo "usage: $0 path/to/varnik" >&2
    exit 2
}
program=$(realpath "$1")

need_tools "xdotool, xclip, x11-utils" xdotool xclip xwininfo sha256sum
# The X server, and with it the runtime folder that holds the copies' socket, are the run's own:
# the test never meets a Varnik of the desktop.
on_own_display "$0" "$program"

start_scratch "$program"
# SHA-256 in lower-case hexadecimal, so that sha256sum gives the expected password.
printf '[General]\nSelectedHashfunction=9\nCharacterAllSelected=false\nCharactersHexLowercaseSelected=true\n' \
    >"$appdir/varnik.ini"
printf 'mail\nbank\nwork\n' >"$appdir/varnikstrings.txt"

# shellcheck source=drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"

main_windows() { xdotool search --onlyvisible --name "$main_title" | sort; }
window_count_is() { [[ "$(main_windows | wc -l)" -eq "$1" ]]; }
# xwininfo lists the top-level windows from the top of the stack down.
topmost_main_window() {
    local id
    for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        if main_windows | grep -qx "$((id))"; then
            echo "$((id))"
            return
        fi
    done
}
start_copy() { # LOG ENVIRONMENT... -- ARGUMENTS...
    local log=$1
    shift
    local environment=()
    while [[ $1 != -- ]]; do
        environment+=("$1")
        shift
    done
    shift
    (cd "$appdir" && exec env -u QT_QPA_PLATFORM "${environment[@]}" bash "$launcher" ./varnik "$@" >"$log" 2>&1) &
}

start_program
first=$app
first_window=$window

# --- Copies of their own. ---
start_copy "$scratch/own1.log" -- --new-window
own1=$!
start_copy "$scratch/own2.log" VARNIK_NEW_WINDOW=1 --
own2=$!
helpers="$own1 $own2"
if wait_for 15 window_count_is 3; then
    pass "--new-window and VARNIK_NEW_WINDOW=1 each open a window of their own"
else
    abort "expected 3 windows, found $(main_windows | wc -l)"
fi
kill -0 "$own1" 2>/dev/null && kill -0 "$own2" 2>/dev/null \
    && pass "both separate copies keep running" || fail "a separate copy ended"
other=$(main_windows | grep -vx "$first_window" | head -n1)
xdotool windowraise "$other" windowfocus --sync "$other"
[[ "$(topmost_main_window)" != "$first_window" ]] || abort "could not raise another window"

# --- A plain second start hands over to the first. ---
start_copy "$scratch/second.log" --
second=$!
if wait_for 15 bash -c "! kill -0 $second"; then
    wait "$second"
    check_equal "the second start's exit code" 0 "$?"
else
    fail "the second start is still running"
    kill "$second"
fi
kill -0 "$first" 2>/dev/null && pass "the first copy is left" || abort "the first copy ended"
window_count_is 3 && pass "the second start opened no window" \
    || fail "the second start opened a window: $(main_windows | wc -l) windows"
first_on_top() { [[ "$(topmost_main_window)" == "$first_window" ]]; }
if wait_for 5 first_on_top; then
    pass "the first copy's window is raised above the others"
else
    fail "the first copy's window is not on top"
fi

# The window manager, which Xvfb lacks, gives a raised window the focus; the test does it here.
# Typed text then goes to the find field, which Enter leaves for the master password.
window=$first_window
focus_main
master="Kq7vXz9w"
typed ban
keys Return
typed "$master"
# A Return sent within half a second of the master password was lost in some runs, with the
# program idle and the window holding the X focus; the cause is not found yet.
sleep 1
keys Return ctrl+shift+c
expected=$(printf '%s' "bank$master" | sha256sum | cut -d' ' -f1)
clipboard_is() { [[ "$(xclip -o -selection clipboard 2>/dev/null)" == "$1" ]]; }
if wait_for 10 clipboard_is "$expected"; then
    pass "the find field was open: ban, Enter, the master password and Enter made bank's password"
else
    fail "the clipboard holds '$(xclip -o -selection clipboard 2>&1)', expected bank's password"
fi
keys ctrl+q
wait_exit "the first copy: Ctrl+Q"

summary
((failed == 0))
