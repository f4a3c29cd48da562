#!/usr/bin/env bash
# End-to-end test, on the real program and its own Xvfb, of files that are not what they seem: an
# editor's UTF-8 copy of a strings file with own settings and "café bank" gives the passwords of
# the Latin-1 original and is told at start; a strings file without varnik.ini is told at start,
# and the question's button writes varnik.ini, so that the next start asks nothing.
# Usage: run_files_e2e.sh path/to/varnik
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=e2e_files
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[[ $# -eq 1 && -x "$1" ]] || {
    echo "usage: $0 path/to/varnik" >&2
    exit 2
}
program=$(realpath "$1")

need_tools "xdotool, xclip" xdotool xclip iconv
on_own_display "$0" "$program"

start_scratch "$program"
printf '[General]\nSelectedHashfunction=9\n' >"$appdir/varnik.ini"
# Latin-1, as the program writes it: a group with own settings (SHA-512 over letters and digits),
# a string with an accented letter outside it, and a hostile field that would make the password
# "a".
printf 'Banking\t\xa7\xa7varnik hash=SHA-512 mode=grouped groups=1110000 length=none set=\n    bank a\ncaf\xe9 bank\n' \
    >"$appdir/varnikstrings.txt"
cp "$appdir/varnikstrings.txt" "$scratch/latin1.txt"
printf 'pin site\t\xa7\xa7varnik hash=MD2 mode=custom groups=1111111 length=1 set=a\n' \
    >>"$appdir/varnikstrings.txt"

# shellcheck source=drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"
master="Kq7vXz9w"

box_shown() { xdotool search --onlyvisible --name "$1"; }
# Answers the box with this title by the given keys; fails when it does not show.
answer_box() { # title description keys...
    local title=$1 description=$2 box
    shift 2
    if ! wait_for 10 box_shown "^$title\$"; then
        fail "$description: no box \"$title\""
        return 1
    fi
    pass "$description"
    box=$(xdotool search --onlyvisible --name "^$title\$" | head -n1)
    xdotool windowfocus --sync "$box"
    keys "$@"
    wait_for 10 bash -c "! xdotool search --onlyvisible --name '^$title\$'"
}
# The password of the string a find for the text takes, made by Enter and copied.
password_of() {
    printf none | xclip -i -selection clipboard
    xdotool windowfocus --sync "$window"
    keys ctrl+f
    typed "$1"
    keys Return ctrl+shift+c
    wait_for 10 bash -c '[[ "$(xclip -o -selection clipboard 2>/dev/null)" != none ]]'
    xclip -o -selection clipboard 2>/dev/null
}
quit() {
    xdotool windowfocus --sync "$window"
    keys ctrl+q
    wait_exit "run $run: Ctrl+Q"
}

# --- Run 1: the Latin-1 original. ---
start_program
answer_box "Files Not Read as They Stand" "own settings length=1 set=a are reported at start" Return
xdotool windowfocus --sync "$window"
keys ctrl+l
typed "$master"
pin=$(password_of "pin site")
[[ ${#pin} -eq 32 ]] \
    && pass "length=1 set=a is not used: the global SHA-256 makes the password" \
    || fail "the password of \"pin site\" is '$pin'"
bank=$(password_of "bank a")
cafe=$(password_of "caf")
[[ ${#bank} -eq 64 && "$bank" =~ ^[A-Za-z0-9]+$ ]] \
    && pass "the group's own settings make a SHA-512 password of letters and digits" \
    || fail "'$bank' is not the group's SHA-512 password"
quit

# --- Run 2: the same file as a text editor saves it, in UTF-8. ---
iconv -f LATIN1 -t UTF-8 "$scratch/latin1.txt" >"$appdir/varnikstrings.txt"
start_program
answer_box "Files Not Read as They Stand" "the UTF-8 copy is told at start" Return
xdotool windowfocus --sync "$window"
keys ctrl+l
typed "$master"
check_equal "the UTF-8 copy keeps the group's own settings and its password" "$bank" \
    "$(password_of "bank a")"
check_equal "the UTF-8 copy gives \"café bank\" its password" "$cafe" "$(password_of "caf")"
quit

# --- Run 3: the strings file restored without varnik.ini. ---
cp "$scratch/latin1.txt" "$appdir/varnikstrings.txt"
rm "$appdir/varnik.ini"
start_program
answer_box "No Settings File" "a strings file alone is told at start" alt+s \
    && answer_box "Settings Saved" "the question's button saves the settings" Return
[[ -f "$appdir/varnik.ini" ]] && grep -q '^SelectedHashfunction=0$' "$appdir/varnik.ini" \
    && pass "varnik.ini now holds the default MD2" \
    || fail "no varnik.ini with MD2 was written"
quit

# --- Run 4: the question does not return. ---
start_program
sleep 1
box_shown '^No Settings File$' && fail "the question came back with varnik.ini in place" \
    || pass "with varnik.ini in place the start asks nothing"
quit

summary
((failed == 0))
