#!/usr/bin/env bash
# End-to-end test of the daily path by keyboard alone, on the real program and its own Xvfb: find a
# string among 300 with Ctrl+F, take it with Enter, make and copy its password by keys; and name a
# new child right after Insert Child from the Strings menu, with the focus in the master field.
# Usage: run_find_e2e.sh path/to/varnik
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=e2e_find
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

# 30 groups of 10 strings; steampowered.com is the sixth string of the 17th group.
strings_file() {
    local group site
    for ((group = 1; group <= 30; group++)); do
        printf 'group %02d\n' "$group"
        for ((site = 1; site <= 10; site++)); do
            if ((group == 17 && site == 6)); then
                printf '    steampowered.com\n'
            else
                printf '    site%02d.group%02d.example\n' "$site" "$group"
            fi
        done
    done
}

# shellcheck source=drive.sh
source "$(dirname "${BASH_SOURCE[0]}")/drive.sh"

clipboard_is() {
    local text
    text=$(xclip -o -selection clipboard 2>/dev/null) && [[ "$text" == "$1" ]]
}
box_shown() { xdotool search --onlyvisible --name "$1"; }

# --- Run 1: find steampowered.com among 300 strings, take it, make and copy its password. ---
strings_file >"$appdir/varnikstrings.txt"
check_equal "the file holds 300 strings in 30 groups" "330" "$(wc -l <"$appdir/varnikstrings.txt")"
start_program
master="Kq7vXz9w"
printf foreign | xclip -i -selection clipboard
# The focus starts in the master field; Ctrl+F opens the find field, typing finds.
keys ctrl+f
typed steam
keys Return
typed "$master"
# Enter in the master field makes the password, Ctrl+Shift+C copies it.
keys Return ctrl+shift+c
expected=$(printf '%s' "steampowered.com$master" | sha256sum | cut -d' ' -f1)
if wait_for 10 clipboard_is "$expected"; then
    pass "typing steam, Enter, the master password, Enter and Ctrl+Shift+C copy its password"
else
    fail "the clipboard holds '$(xclip -o -selection clipboard 2>&1)', expected '$expected'"
fi
# Ctrl+8 copies the first eight characters of the next password, made by Enter on the tree row.
keys ctrl+f
typed steam
keys Escape Return ctrl+8
if wait_for 10 clipboard_is "${expected:0:8}"; then
    pass "Escape keeps steampowered.com current, Enter on it makes the password, Ctrl+8 copies 8"
else
    fail "the clipboard holds '$(xclip -o -selection clipboard 2>&1)', expected '${expected:0:8}'"
fi
grep -qF -- "$master" "$scratch/out$run.log" "$scratch/err$run.log" \
    && fail "the master password reached the program's output"
keys ctrl+q
wait_exit "run $run: Ctrl+Q"

# --- Run 2: Insert Child from the Strings menu with the focus in the master field; the name typed
# next goes into the tree, and the master field stays empty. ---
printf 'games\n    gog.com\n' >"$appdir/varnikstrings.txt"
start_program
# Nothing is current, so Insert Row is disabled and the menu opens on Insert Child.
keys alt+s Return
typed newsite
keys Return ctrl+s
if wait_for 10 box_shown '^Strings saved$'; then
    keys Return
    wait_for 10 bash -c "! xdotool search --onlyvisible --name '^Strings saved$'"
else
    fail "Ctrl+S did not save"
fi
check_equal "the new child's name is saved" "$(printf 'newsite\ngames\n    gog.com\n.')" \
    "$(cat "$appdir/varnikstrings.txt"; echo .)"
# Ctrl+L goes back to the master field, and Enter there finds it empty.
xdotool windowfocus --sync "$window"
keys ctrl+l Return
if wait_for 10 box_shown '^Empty Password$'; then
    pass "the master field stayed empty"
    keys Return
else
    fail "the master field is not empty: Make Varnik made a password"
fi
xdotool windowfocus --sync "$window"
keys ctrl+q
wait_exit "run $run: Ctrl+Q after saving"

summary
((failed == 0))
