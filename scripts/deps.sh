#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Varnik need, through sudo
# unless run as root. --bench adds what the benchmarks need, --fuzz what the fuzzer needs.
# Usage: scripts/deps.sh [--bench] [--fuzz]
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libcrypto++-dev
    # estimates the master password's strength
    libzxcvbn-dev
    # the form-fit test lays the forms out in these fonts alone, each as the only fonts present
    fonts-dejavu-core fonts-freefont-ttf
    # the end-to-end test drives the real program on an X server; xwininfo reads which window is
    # on top
    xvfb xauth xdotool xclip x11-utils
    # the clipboard test's stand-in clipboard manager is a small X client
    python3-xlib
    # the accessibility tests read the program through AT-SPI, as a screen reader would, on a
    # private D-Bus session
    at-spi2-core gir1.2-atspi-2.0 python3-gi dbus dbus-daemon
    # the Wayland test runs the program under a headless sway and drives it with wtype
    qt6-wayland sway wtype wl-clipboard
    # the install test validates the desktop entry and the AppStream file; the package test
    # checks the Debian package with lintian
    desktop-file-utils appstream lintian
    # the save tests set an ACL entry and read it back after each save
    acl
    # the recovery sheet's end-to-end test reads the PDF's text back
    poppler-utils
)

for option in "$@"; do
    case $option in
    # the start-up timer watches the X server for the program's window through xcb
    --bench) packages+=(libbenchmark-dev libxcb1-dev) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    *)
        echo "usage: $0 [--bench] [--fuzz]" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
