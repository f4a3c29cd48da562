#!/usr/bin/env bash
# Installs the build into a scratch folder and packs it, then checks both trees: the expected
# files are there, the validators accept the desktop files, the program starts from another
# working directory, and reinstalling leaves the user's two files alone. Exits with 77 (skipped)
# when a validator is missing.
set -euo pipefail

build=$1
missing=()
for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "install: SKIPPED: missing ${missing[*]}; scripts/deps.sh installs them" \
        "(desktop-file-utils, appstream)" >&2
    exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
passed=0
failed=0

check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "FAIL: $what" >&2
        failed=$((failed + 1))
    fi
}

# The program runs until it is stopped: still running after two seconds means it started.
starts_from_elsewhere() {
    local program=$1
    local elsewhere="$scratch/elsewhere"
    mkdir -p "$elsewhere"
    local status=0
    (cd "$elsewhere" && QT_QPA_PLATFORM=offscreen timeout -s TERM 2 "$program" >/dev/null 2>&1) \
        || status=$?
    [ "$status" -eq 124 ] && [ -z "$(ls -A "$elsewhere")" ]
}

has_files() {
    local folder=$1
    local file
    for file in varnik LICENSE Help/index.html Help/style.css \
        desktop/io.github.vexa.varnik.desktop desktop/io.github.vexa.varnik.metainfo.xml \
        desktop/install-desktop.sh desktop/icons/hicolor/16x16/apps/varnik.png \
        desktop/icons/hicolor/32x32/apps/varnik.png desktop/icons/hicolor/48x48/apps/varnik.png \
        desktop/icons/hicolor/scalable/apps/varnik.svg \
        licenses/PTSansNarrow-LICENSE.txt; do
        [ -e "$folder/$file" ] || { echo "missing: $file" >&2; return 1; }
    done
    # Nothing that the program writes is installed.
    [ ! -e "$folder/varnikstrings.txt" ] && [ ! -e "$folder/varnik.ini" ]
}

help_links_resolve() {
    local folder=$1/Help
    local page link
    for page in "$folder"/*.html; do
        for link in $(grep -o 'href="[^"#]*' "$page" | sed 's/^href="//' | sort -u); do
            case $link in
            http:* | https:* | mailto:*) echo "remote link in $(basename "$page"): $link" >&2; return 1 ;;
            "") ;;
            *) [ -e "$folder/$link" ] || { echo "broken link in $(basename "$page"): $link" >&2; return 1; } ;;
            esac
        done
    done
}

reinstall_keeps_user_files() {
    local folder=$1
    printf 'mail\n    work\n' >"$folder/varnikstrings.txt"
    printf '[General]\nSelectedHashfunction=9\n' >"$folder/varnik.ini"
    cmake --install "$build" --prefix "$folder" >/dev/null
    [ "$(cat "$folder/varnikstrings.txt")" = "$(printf 'mail\n    work')" ] \
        && [ "$(cat "$folder/varnik.ini")" = "$(printf '[General]\nSelectedHashfunction=9')" ]
}

installed="$scratch/installed"
cmake --install "$build" --prefix "$installed" >/dev/null
check "install tree holds the expected files" has_files "$installed"
check "help pages link only to each other" help_links_resolve "$installed"
check "desktop entry validates" desktop-file-validate "$installed/desktop/io.github.vexa.varnik.desktop"
check "metainfo validates" appstreamcli validate --no-net --no-color \
    "$installed/desktop/io.github.vexa.varnik.metainfo.xml"
check "installed program starts from another directory" starts_from_elsewhere "$installed/varnik"
check "reinstalling keeps the user's files" reinstall_keeps_user_files "$installed"

(cd "$build" && cpack -G TGZ -B "$scratch/package" >/dev/null)
archive=$(ls "$scratch"/package/varnik-*.tar.gz)
mkdir -p "$scratch/unpacked"
tar -xzf "$archive" -C "$scratch/unpacked"
unpacked=$(ls -d "$scratch"/unpacked/varnik-*)
check "archive holds the install tree" has_files "$unpacked"
check "unpacked program starts from another directory" starts_from_elsewhere "$unpacked/varnik"

echo "install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
