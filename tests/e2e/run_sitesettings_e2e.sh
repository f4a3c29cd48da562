#!/usr/bin/env bash
# End-to-end test of settings of a string's own, on the real program and its own Xvfb: the group
# "Banking" gets own settings equal to the global choice (letters and digits, SHA-256) and one
# string under it a length of 12; each password made equals the one the global choice made before,
# cut to the length; Undo removes them and the file saves byte for byte as it was; the settings
# survive Ctrl+S and a restart with another global choice, which only the string outside changes.
# Usage: run_sitesettings_e2e.sh path/to/varnik
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=e2e_sitesettings
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[[ $# -eq 1 && -x "$1" ]] || {
    echo "usage: $0 path/to/varnik" >&2
    exit 2
}
program=$(realpath "$1")

need_tools "xdotool, xclip" xdotool xclip
on_own_display "$0" "$program"

start_scratch "$program"
# The global choice: SHA-256 (9) over letters and digits, the groups of symbols left out.
global_ini() {
    printf '[General]\nSelectedHashfunction=%s\nCharacterAllSelected=false\n' "$1"
    printf 'CharacterGroupedSelected=true\nGroupSpecial1Selected=false\n'
    printf 'GroupSpecial2Selected=false\nGroupSpecial3Selected=false\nGroupSpecial4Selected=false\n'
}
global_ini 9 >"$appdir/varnik.ini"
# Written before own settings existed: notes that look like settings stay notes.
printf 'Mail\tSHA-256, no symbols\nBanking\n    Bank A\thash: md5\n    Bank B\tlen=12\n' \
    >"$appdir/varnikstrings.txt"
cp "$appdir/varnikstrings.txt" "$scratch/before.txt"

# shellcheck source=drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"
master="Kq7vXz9w"

clipboard_is() {
    local text
    text=$(xclip -o -selection clipboard 2>/dev/null) && [[ "$text" == "$1" ]]
}
box_shown() { xdotool search --onlyvisible --name "$1"; }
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
# Opens Settings for This String on the current string, chooses own settings, and runs the keys
# given inside the dialog before OK.
own_settings() {
    local dialog
    keys ctrl+shift+o
    wait_for 10 box_shown '^Settings for This String$' || abort "the settings dialog did not open"
    dialog=$(xdotool search --onlyvisible --name '^Settings for This String$' | head -n1)
    xdotool windowfocus --sync "$dialog"
    # A mnemonic clicks its button after a short animation; a user is slower than that anyway.
    keys alt+o
    sleep 0.3
    keys "$@" Return
    wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Settings for This String$'"
}
save_strings() {
    xdotool windowfocus --sync "$window"
    keys ctrl+s
    if wait_for 10 box_shown '^Strings saved$'; then
        keys Return
        wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Strings saved$'"
    else
        fail "Ctrl+S did not save"
    fi
}

# --- Run 1: the passwords of the global choice, then the same with own settings. ---
start_program
typed "$master"
mail=$(password_of Mail)
bank_a=$(password_of "Bank A")
bank_b=$(password_of "Bank B")
check_equal "a letters-and-digits SHA-256 password has 32 characters" 32 "${#bank_a}"
[[ "$bank_a" =~ ^[A-Za-z0-9]+$ ]] || fail "'$bank_a' has characters other than letters and digits"

# Left goes from a string up to its group.
go_to "Bank A"
keys Left
own_settings
go_to "Bank B"
own_settings alt+l ctrl+a 1 2
check_equal "the string under Banking: the password of the same global choice" \
    "$bank_a" "$(password_of "Bank A")"
check_equal "the string cut to 12: the first 12 characters of that password" \
    "${bank_b:0:12}" "$(password_of "Bank B")"
check_equal "the string outside: the global choice's password" "$mail" "$(password_of Mail)"

# Undo takes both away; the file then saves byte for byte as it was read.
xdotool windowfocus --sync "$window"
keys ctrl+z ctrl+z
save_strings
if cmp -s "$scratch/before.txt" "$appdir/varnikstrings.txt"; then
    pass "after Undo the strings file saves byte for byte as it was written before"
else
    fail "the saved file differs: $(cat -A "$appdir/varnikstrings.txt")"
fi
check_equal "after Undo Bank B's password is whole again" "$bank_b" "$(password_of "Bank B")"
xdotool windowfocus --sync "$window"
keys ctrl+shift+z ctrl+shift+z
save_strings
section=$'\xa7\xa7'
grep -q "^Banking	${section}varnik hash=SHA-256 mode=grouped groups=1110000 length=none set=\$" \
    "$appdir/varnikstrings.txt" || fail "Banking's settings are not in the file: $(cat -A "$appdir/varnikstrings.txt")"
grep -q "^    Bank B	len=12	${section}varnik hash=SHA-256 .* length=12 set=\$" \
    "$appdir/varnikstrings.txt" || fail "Bank B's settings are not after its note in the file"
xdotool windowfocus --sync "$window"
keys ctrl+q
wait_exit "run $run: Ctrl+Q after saving"

# --- Run 2: another global choice (MD5); the own settings came back with the file. ---
global_ini 2 >"$appdir/varnik.ini"
start_program
typed "$master"
check_equal "after a restart the string under Banking keeps its password" \
    "$bank_a" "$(password_of "Bank A")"
check_equal "after a restart the cut string keeps its password" \
    "${bank_b:0:12}" "$(password_of "Bank B")"
outside=$(password_of Mail)
[[ "$outside" != "$mail" && ${#outside} -eq 16 ]] \
    && pass "the string outside follows the new global choice" \
    || fail "Mail's password '$outside' did not follow the global MD5"
grep -qF -- "$master" "$scratch/out$run.log" "$scratch/err$run.log" \
    && fail "the master password reached the program's output"
xdotool windowfocus --sync "$window"
keys ctrl+q
wait_exit "run $run: Ctrl+Q"

summary
((failed == 0))
