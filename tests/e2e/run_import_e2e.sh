#!/usr/bin/env bash
# End-to-end test of bringing sites in, on the real program and its own Xvfb: a 300-row browser
# export, a Bitwarden export with folders and a KeePassXC export become strings and groups, as one
# undoable step each; broken files add nothing and say why; none of the exports' passwords or
# one-time codes reaches the strings file, varnik.ini, the program's output or its memory. Then the
# recovery sheet, saved as a PDF, is followed by a separate implementation and gives the password
# the program makes.
# Usage: run_import_e2e.sh path/to/varnik
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=e2e_import
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[[ $# -eq 1 && -x "$1" ]] || {
    echo "usage: $0 path/to/varnik" >&2
    exit 2
}
program=$(realpath "$1")
here=$(realpath "$(dirname "${BASH_SOURCE[0]}")")

missing=()
for tool in xdotool xclip pdftotext /usr/bin/python3; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
    skip "missing ${missing[*]}; scripts/deps.sh installs them (xdotool, xclip, poppler-utils)"
fi

# Never the user's own desktop: the test types into whatever has the focus.
if [[ -z "${VARNIK_OWN_DISPLAY:-}" ]]; then
    exec bash "$here/../onxvfb.sh" bash "$0" "$program"
fi

start_scratch "$program"
# SHA-256 over all 94 characters.
printf '[General]\nSelectedHashfunction=9\n' >"$appdir/varnik.ini"
cp "$appdir/varnik.ini" "$scratch/ini-before"
printf 'example.com\nMail\n    mail.example.org\n' >"$appdir/varnikstrings.txt"
cp "$appdir/varnikstrings.txt" "$scratch/strings-before"
exports="$scratch/exports"
mkdir "$exports"
secrets="$scratch/secrets.txt"
: >"$secrets"
# Passwords no program holds by chance, different on every run.
token=$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')
secret() {
    local value="Pw-$token-$1"
    echo "$value" >>"$secrets"
    printf '%s' "$value"
}

# The browser's: 300 sites, one of them with a second login and one the tree holds already.
{
    echo "name,url,username,password,note"
    for i in $(seq -w 1 298); do
        echo "Site $i,https://www.site$i.example/login,user$i,$(secret "browser-$i"),"
    done
    echo "Shop,https://shop.example/,ann,$(secret browser-ann),"
    echo "Shop,https://shop.example/cart,\"ben, the 2nd\",\"$(secret browser-ben)\"\"q\","
    echo "Example,https://example.com/,me,$(secret browser-dup),"
} >"$exports/browser.csv"
# Bitwarden's, with nested folders, a secure note and one-time codes.
{
    echo "folder,favorite,type,name,notes,fields,reprompt,login_uri,login_username,login_password,login_totp"
    echo "Work/Tools,1,login,Git,,,0,https://git.example.net,frank,$(secret bw-git),otpauth://totp/$(secret bw-totp)"
    echo "Work,,login,Wiki,\"multi"
    echo "line note\",,0,https://wiki.example.net,frank,$(secret bw-wiki),"
    echo "Social,,login,Forum,,,0,https://www.forum.example.net/,ida,$(secret bw-forum),"
    echo ",,note,Recovery codes,$(secret bw-note),,0,,,,"
} >"$exports/bitwarden.csv"
# KeePassXC's, every field quoted, groups from its root.
{
    echo '"Group","Title","Username","Password","URL","Notes","TOTP","Icon","Last Modified","Created"'
    echo "\"Root\",\"Router\",\"admin\",\"$(secret kp-router)\",\"\",\"\",\"\",\"0\",\"x\",\"y\""
    echo "\"Root/Banking/Cards\",\"Card\",\"c\",\"$(secret kp-card)\",\"https://cards.bank.example\",\"\",\"\",\"0\",\"x\",\"y\""
    echo "\"Root/Banking\",\"Bank\",\"b\",\"$(secret kp-bank)\",\"https://bank.example/\",\"$(secret kp-notes)\",\"\",\"0\",\"x\",\"y\""
} >"$exports/keepassxc.csv"
# Broken files: bad quoting, Latin-1, binary, and far too large.
printf 'name,url,username,password\nA,https://bad-a.example,u,p\nB,"https://bad-b.example,u,p\n' \
    >"$exports/badquotes.csv"
printf 'b\xfccher.de\nlatin.example\n' >"$exports/latin1.txt"
printf 'bin.example\n\0\0\0' >"$exports/binary.txt"
head -c $((11 * 1024 * 1024)) /dev/zero | tr '\0' 'a' >"$exports/large.txt"

# shellcheck source=drive.sh
source "$here/drive.sh"

box_shown() { xdotool search --onlyvisible --name "$1"; }
# Waits for a window titled like the pattern and gives it the focus.
focus_box() {
    wait_for 15 box_shown "$1" || return 1
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --name "$1" | head -n1)"
}
gone() { wait_for 15 bash -c "! xdotool search --onlyvisible --name '$1'"; }
# Chooses a file in the toolkit's file dialog titled like the pattern.
choose_file() {
    focus_box "$1" || abort "the file dialog '$1' did not open"
    sleep 0.3
    keys ctrl+a
    typed "$2"
    keys Return
}
# File > Import Sites… on a file; true when the preview opened and was accepted.
import_file() {
    focus_main
    keys alt+f i
    choose_file '^Import Sites$' "$1"
    if ! focus_box '^Sites to Import$'; then
        return 1
    fi
    keys Return
    gone '^Sites to Import$'
    focus_box '^Sites Imported$' || abort "no word on what to do after the import of $1"
    keys Return
    gone '^Sites Imported$'
    return 0
}
# File > Import Sites… on a broken file: the program says why and adds nothing.
import_refused() {
    focus_main
    keys alt+f i
    choose_file '^Import Sites$' "$1"
    if focus_box '^Nothing Imported$'; then
        pass "$(basename "$1") is refused with a message"
        keys Return
        gone '^Nothing Imported$'
    else
        fail "$(basename "$1"): no message that nothing was imported"
        xdotool search --onlyvisible --name '^Sites to Import$' >/dev/null && keys Escape
    fi
}
save_strings() {
    focus_main
    keys ctrl+s
    if focus_box '^Strings saved$'; then
        keys Return
        gone '^Strings saved$'
    else
        fail "Ctrl+S did not save"
    fi
}
strings_file="$appdir/varnikstrings.txt"
has_line() { grep -qxF -- "$1" "$strings_file"; }

start_program
# Nothing is added by broken files.
for file in badquotes.csv latin1.txt binary.txt large.txt; do
    import_refused "$exports/$file"
done
save_strings
if cmp -s "$scratch/strings-before" "$strings_file"; then
    pass "the broken files added nothing"
else
    fail "the broken files changed the tree: $(cat -A "$strings_file")"
fi

import_file "$exports/browser.csv" || abort "the browser export was not offered for import"
import_file "$exports/bitwarden.csv" || abort "the Bitwarden export was not offered for import"
import_file "$exports/keepassxc.csv" || abort "the KeePassXC export was not offered for import"

# Undo takes the last import away as one step; redo brings it back.
focus_main
keys ctrl+z
save_strings
has_line "Banking" && fail "Undo left the KeePassXC import in the tree"
has_line "Work" && pass "Undo took away only the last import" \
    || fail "Undo took away more than the last import"
focus_main
keys ctrl+shift+z
save_strings

check_equal "browser rows: 298 sites, two logins of one, and the one in the tree skipped" 300 \
    "$(grep -cE $'^(site[0-9]+\\.example|ann@shop\\.example|ben, the 2nd@shop\\.example)(\t.*)?$' \
        "$strings_file")"
check_equal "example.com is in the tree once" 1 "$(grep -cx 'example.com' "$strings_file")"
for line in "site001.example" "site298.example" "ann@shop.example" "ben, the 2nd@shop.example" \
    "Work" "    Tools" "        git.example.net" "    wiki.example.net" "Social" \
    "    forum.example.net" "Router" "Banking" "    Cards" "        cards.bank.example" \
    "    bank.example"; do
    has_line "$line" || has_line "$line	"* || grep -q "^$line	" "$strings_file" \
        || fail "the strings file lacks the line '$line'"
done
grep -q "^site150.example	user150$" "$strings_file" && pass "a login is kept as the string's note" \
    || fail "site150's login is not its note: $(grep site150 "$strings_file" | cat -A)"
grep -qi "recovery codes" "$strings_file" && fail "Bitwarden's secure note became a string"

check_equal "no password in the strings file" "" "$(grep -F -f "$secrets" "$strings_file")"
check_equal "no password in varnik.ini" "" "$(grep -F -f "$secrets" "$appdir/varnik.ini")"
cmp -s "$scratch/ini-before" "$appdir/varnik.ini" || fail "the import changed varnik.ini"
check_equal "no password in the program's output" "" \
    "$(grep -F -f "$secrets" "$scratch/out$run.log" "$scratch/err$run.log")"

# Another program reads the process's memory; no core file is made.
/usr/bin/python3 "$here/memory_scan.py" "$app" "$secrets" >"$scratch/scan.log" 2>&1
case $? in
0) pass "no password of the exports is in the program's memory ($(head -n1 "$scratch/scan.log"))" ;;
77) fail "the program's memory could not be read: $(cat "$scratch/scan.log")" ;;
*) fail "passwords of the exports are in the program's memory: $(cat "$scratch/scan.log")" ;;
esac
# The scan must be able to find what is there: the strings it holds on purpose.
echo "site150.example" >"$scratch/present.txt"
/usr/bin/python3 "$here/memory_scan.py" "$app" "$scratch/present.txt" >/dev/null 2>&1
check_equal "the memory scan finds a string the program holds" 1 "$?"

# The recovery sheet as a PDF.
sheet="$scratch/sheet.pdf"
focus_main
keys alt+f r
focus_box '^Recovery Sheet$' || abort "File > Recovery Sheet… asked nothing"
keys alt+p
choose_file '^Save Recovery Sheet$' "$sheet"
focus_box '^Recovery Sheet Saved$' || abort "the recovery sheet was not saved"
keys Return
gone '^Recovery Sheet Saved$'
pdftotext -layout "$sheet" "$scratch/sheet.txt" || abort "pdftotext could not read the sheet"
grep -q "This sheet holds no secret" "$scratch/sheet.txt" && pass "the sheet says it holds no secret" \
    || fail "the sheet does not say that it holds no secret"
grep -q "Banking" "$scratch/sheet.txt" && grep -q "site150.example" "$scratch/sheet.txt" \
    || fail "the sheet lacks the imported strings"
check_equal "no password of the exports on the sheet" "" "$(grep -F -f "$secrets" "$scratch/sheet.txt")"

# The worked example, followed with Python's hashlib from the sheet's words alone.
followed=$(/usr/bin/python3 "$here/follow_sheet.py" "$scratch/sheet.txt")
[[ -n "$followed" ]] || fail "the sheet could not be followed: $followed"
master=$(/usr/bin/python3 "$here/follow_sheet.py" --master "$scratch/sheet.txt")
public=$(/usr/bin/python3 "$here/follow_sheet.py" --public "$scratch/sheet.txt")
printed=$(/usr/bin/python3 "$here/follow_sheet.py" --printed "$scratch/sheet.txt")
check_equal "the sheet's password is the one its steps make" "$followed" "$printed"

# The program's own password for the example's string and master password.
printf none | xclip -i -selection clipboard
focus_main
keys ctrl+l
typed "$master"
keys ctrl+f
typed "$public"
keys Escape Return ctrl+shift+c
wait_for 10 bash -c '[[ "$(xclip -o -selection clipboard 2>/dev/null)" != none ]]'
check_equal "the sheet's steps give the password Varnik makes" "$followed" \
    "$(xclip -o -selection clipboard 2>/dev/null)"

focus_main
keys ctrl+q
wait_exit "run $run: Ctrl+Q after saving"

summary
((failed == 0))
