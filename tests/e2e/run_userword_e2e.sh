#!/usr/bin/env bash
# End-to-end test, on the real program and its own Xvfb, that no password changes without the
# user's word and that the daily keys do what people expect of them: a wheel turn over the hash
# box, whose focus is elsewhere, changes no password; Ctrl+C in the tree copies the password; a
# find takes the site the user means; Insert Row names the new row, not the one below it.
# Usage: run_userword_e2e.sh path/to/varnik
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=e2e_userword
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[[ $# -eq 1 && -x "$1" ]] || {
    echo "usage: $0 path/to/varnik" >&2
    exit 2
}
program=$(realpath "$1")

need_tools "xdotool, xclip" xdotool xclip sha256sum
on_own_display "$0" "$program"

start_scratch "$program"
# SHA-256 in lower-case hexadecimal, so that sha256sum gives the expected password.
printf '[General]\nSelectedHashfunction=9\nCharacterAllSelected=false\nCharactersHexLowercaseSelected=true\n' \
    >"$appdir/varnik.ini"
printf 'Mail\n    mail.google.com\ngitlab.corp.example\ngitlab.com\nalpha.example\nbeta.example\n' \
    >"$appdir/varnikstrings.txt"

# shellcheck source=drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"
master="Kq7vXz9w"

box_shown() { xdotool search --onlyvisible --name "$1"; }
# The SHA-256 password of a public string with the master password.
expected_of() { printf '%s%s' "$1" "$master" | sha256sum | cut -d' ' -f1; }
# Makes the string current through the find field, the focus left in the tree.
go_to() {
    xdotool windowfocus --sync "$window"
    keys ctrl+f
    typed "$1"
    keys Escape
}
# The password of a string, made by Enter on its row and copied with Ctrl+Shift+C.
password_of() {
    printf none | xclip -i -selection clipboard
    go_to "$1"
    keys Return ctrl+shift+c
    wait_for 10 bash -c '[[ "$(xclip -o -selection clipboard 2>/dev/null)" != none ]]'
    xclip -o -selection clipboard 2>/dev/null
}

start_program
typed "$master"
check_equal "before the wheel: the SHA-256 password" "$(expected_of alpha.example)" \
    "$(password_of alpha.example)"

# --- The wheel over the hash box, with the focus in the tree. ---
# The box sits at (78, 240) in the window's central part, under a menu bar of 19 pixels.
xdotool mousemove --window "$window" 120 270
xdotool click --repeat 3 --delay 50 5
xdotool click --repeat 1 4
xdotool click --repeat 3 --delay 50 5
check_equal "a wheel turn over the unfocused hash box changes no password" \
    "$(expected_of beta.example)" "$(password_of beta.example)"
check_equal "nor the first string's" "$(expected_of alpha.example)" "$(password_of alpha.example)"

# --- Ctrl+C in the tree copies the password made from the current string. ---
printf 'previous' | xclip -i -selection clipboard
go_to beta.example
keys Return
keys ctrl+c
wait_for 10 bash -c '[[ "$(xclip -o -selection clipboard 2>/dev/null)" != previous ]]'
check_equal "Ctrl+C in the tree puts the password on the clipboard" \
    "$(expected_of beta.example)" "$(xclip -o -selection clipboard 2>/dev/null)"
xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx x-kde-passwordManagerHint \
    && pass "the copy is marked as a secret" || fail "the copy by Ctrl+C is not marked as a secret"
keys ctrl+alt+c
wait_for 10 bash -c '[[ "$(xclip -o -selection clipboard 2>/dev/null)" == beta.example ]]'
check_equal "Ctrl+Alt+C copies the string's text" beta.example \
    "$(xclip -o -selection clipboard 2>/dev/null)"

# --- Find takes the site meant: a string before a group, the closer and shorter text first. ---
taken_by_enter() {
    printf none | xclip -i -selection clipboard
    xdotool windowfocus --sync "$window"
    keys ctrl+f
    typed "$1"
    keys Return ctrl+shift+c
    wait_for 10 bash -c '[[ "$(xclip -o -selection clipboard 2>/dev/null)" != none ]]'
    xclip -o -selection clipboard 2>/dev/null
}
check_equal "\"mail\" and Enter make the password of mail.google.com, not of the group Mail" \
    "$(expected_of mail.google.com)" "$(taken_by_enter mail)"
check_equal "\"gitlab\" and Enter make the password of gitlab.com" \
    "$(expected_of gitlab.com)" "$(taken_by_enter gitlab)"

# --- Insert Row, then typing: the new row takes the name, and no neighbour changes. ---
go_to alpha.example
keys ctrl+i r
typed gamma.example
keys Return ctrl+s
wait_for 10 box_shown "Strings saved"
keys Return
check_equal "Insert Row then typing names the new row and leaves its neighbours as they were" \
    "$(printf 'Mail\n    mail.google.com\ngitlab.corp.example\ngitlab.com\nalpha.example\ngamma.example\nbeta.example')" \
    "$(tr -d '\r' <"$appdir/varnikstrings.txt")"

# No setting changed, so the program quits without asking about settings.
xdotool windowfocus --sync "$window"
keys ctrl+q
wait_exit "run $run: Ctrl+Q after the wheel"

summary
((failed == 0))
