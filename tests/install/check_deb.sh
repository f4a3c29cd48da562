#!/usr/bin/env bash
# Builds the Debian package from the build, checks it with lintian and by its contents, installs
# it with apt-get, starts the installed /usr/bin/varnik on an X server of its own, saves a string
# and the settings, finds both in the desktop's folders, and removes the package again, leaving
# the machine's packages as they were. Exits with 77 (skipped) when not root, when apt cannot be
# used, when a tool is missing, or when a varnik package is installed already.
# Usage: check_deb.sh BUILD_DIR
set -u

check_name=install_deb
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../e2e/checks.sh
source "$here/../e2e/checks.sh"

[[ $# -eq 1 && -f "$1/CPackConfig.cmake" ]] || {
    echo "usage: $0 BUILD_DIR" >&2
    exit 2
}
build=$(realpath "$1")

[[ "$(id -u)" -eq 0 ]] || skip "installing a package needs root"
need_tools "apt, dpkg-dev, cmake, lintian, xdotool" apt-get dpkg dpkg-deb dpkg-query \
    dpkg-shlibdeps cpack lintian flock xdotool
apt-get check >/dev/null 2>&1 || skip "apt cannot be used here: apt-get check fails"
if dpkg-query -W -f='${Status}' varnik 2>/dev/null | grep -q 'install ok installed'; then
    skip "a varnik package is installed on this machine, which this test would remove"
fi

on_own_display "$0" "$build"

scratch=$(mktemp -d)
# apt reads the package as its own unprivileged user.
chmod 755 "$scratch"
app=""
installed=""
end_run() {
    [[ -n "$app" ]] && kill "$app" 2>/dev/null
    wait 2>/dev/null
    if [[ -n "$installed" ]]; then
        DEBIAN_FRONTEND=noninteractive apt-get remove -y -o DPkg::Lock::Timeout=300 \
            $installed >"$scratch/remove.log" 2>&1 || cat "$scratch/remove.log" >&2
    fi
    rm -rf "$scratch"
}
trap end_run EXIT
trap 'exit 130' INT TERM

# Two runs at the same time would install and remove the same package under each other.
lock_folder=/run/lock
[[ -d "$lock_folder" ]] || lock_folder=/tmp
exec 9>"$lock_folder/varnik-install-deb-test.lock"
flock -w 900 9 || abort "another run of this test held its lock for 15 minutes"

installed_packages() { dpkg-query -W -f='${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort; }

# --- The package itself. ---
(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) || {
    cat "$scratch/cpack.log" >&2
    abort "cpack -G DEB failed"
}
deb=$(ls "$scratch"/package/varnik_*.deb 2>/dev/null | head -n1)
[[ -n "$deb" ]] || abort "cpack made no varnik_*.deb"
pass "cpack -G DEB made $(basename "$deb")"

lintian --no-tag-display-limit "$deb" >"$scratch/lintian.log" 2>&1
if grep -q '^E: ' "$scratch/lintian.log"; then
    grep '^E: ' "$scratch/lintian.log" >&2
    fail "lintian reports errors (above)"
else
    pass "lintian reports no error"
fi

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$scratch/contents"
for file in /usr/bin/varnik /usr/share/varnik/Help/index.html /usr/share/varnik/Help/style.css \
    /usr/share/applications/io.github.vexa.varnik.desktop \
    /usr/share/metainfo/io.github.vexa.varnik.metainfo.xml \
    /usr/share/icons/hicolor/48x48/apps/varnik.png /usr/share/icons/hicolor/scalable/apps/varnik.svg \
    /usr/share/doc/varnik/copyright /usr/share/doc/varnik/changelog.gz \
    /usr/share/man/man1/varnik.1.gz; do
    grep -qx -- "$file" "$scratch/contents" || fail "the package lacks $file"
done
if grep -qE '(varnikstrings\.txt|varnik\.ini)$' "$scratch/contents"; then
    fail "the package holds a file of the user's"
fi
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libqt6widgets6* && "$depends" == *libc6* ]] \
    && pass "dpkg-shlibdeps found the libraries it needs: $depends" \
    || fail "the package's dependencies miss Qt or the C library: '$depends'"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
    <(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/varnik/copyright) \
    && pass "the copyright file is in Debian's machine-readable format" \
    || fail "the copyright file is not in Debian's machine-readable format"

# --- Installed with apt, as a user installs a downloaded package. ---
installed_packages >"$scratch/before"
installed=varnik
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" \
    >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    abort "apt-get install $deb failed"
fi
# Whatever apt had to add for it goes again with it.
installed=$(comm -13 "$scratch/before" <(installed_packages) | tr '\n' ' ')
[[ -x /usr/bin/varnik ]] && pass "apt-get installed /usr/bin/varnik" \
    || abort "/usr/bin/varnik is not there after apt-get install"

# --- The installed program keeps its files in the desktop's folders. ---
export HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/data"
unset XDG_CONFIG_HOME
mkdir -p "$HOME"
appdir=/usr/bin
# shellcheck source=../e2e/drive.sh
source "$here/../e2e/drive.sh"
box_shown() { xdotool search --onlyvisible --name "$1"; }
# dismiss TITLE: waits for the box and answers it with Return.
dismiss() {
    if wait_for 10 box_shown "$1"; then
        keys Return
        wait_for 10 bash -c "! xdotool search --onlyvisible --name '$1'"
        focus_main
    else
        fail "no box '$1' showed"
    fi
}

start_program
# The tree is empty: the Strings menu opens on Insert Child, which adds the first string.
keys alt+s Return
typed deb-site
keys Return ctrl+s
dismiss '^Strings saved$'
keys ctrl+shift+s
dismiss '^Settings Saved$'
keys ctrl+q
wait_exit "the installed program: Ctrl+Q"

check_equal "the string is saved in \$XDG_DATA_HOME/varnik" "deb-site" \
    "$(cat "$XDG_DATA_HOME/varnik/varnikstrings.txt" 2>&1)"
grep -q '^SelectedHashfunction=' "$HOME/.config/varnik/varnik.ini" 2>/dev/null \
    && pass "the settings are saved in ~/.config/varnik, XDG_CONFIG_HOME being unset" \
    || fail "no varnik.ini in ~/.config/varnik"
check_equal "the folders made for them are the user's alone" "700 700 700" \
    "$(stat -c %a "$XDG_DATA_HOME" "$XDG_DATA_HOME/varnik" "$HOME/.config/varnik" 2>&1 | tr '\n' ' ' | sed 's/ $//')"
[[ ! -e /usr/bin/varnikstrings.txt && ! -e /usr/bin/varnik.ini ]] \
    && pass "nothing was written beside /usr/bin/varnik" \
    || fail "the program wrote its files into /usr/bin"

# --- Removed again: the machine's packages are as they were, the user's files stay. ---
DEBIAN_FRONTEND=noninteractive apt-get remove -y -o DPkg::Lock::Timeout=300 $installed \
    >"$scratch/remove.log" 2>&1 || {
    cat "$scratch/remove.log" >&2
    fail "apt-get remove failed"
}
installed=""
[[ ! -e /usr/bin/varnik && ! -e /usr/share/varnik ]] && pass "apt-get remove took the program away" \
    || fail "files of the package are left after apt-get remove"
cmp -s "$scratch/before" <(installed_packages) \
    && pass "the installed packages are those before the test" \
    || fail "the installed packages differ from those before the test"
check_equal "removing the package leaves the user's strings" "deb-site" \
    "$(cat "$XDG_DATA_HOME/varnik/varnikstrings.txt" 2>&1)"

summary
((failed == 0))
