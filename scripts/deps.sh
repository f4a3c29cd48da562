#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Varnik need.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libcrypto++-dev
    # a narrow face that fits the fixed-size forms
    fonts-liberation fonts-dejavu-core
    # the end-to-end test drives the real program on an X server
    xvfb xauth xdotool xclip
    # the accessibility tests read the program through AT-SPI, as a screen reader would, on a
    # private D-Bus session
    at-spi2-core gir1.2-atspi-2.0 python3-gi dbus dbus-daemon
    # the start-up benchmark watches the X server for the program's window
    libxcb1-dev
    # the install test validates the desktop entry and the AppStream file
    desktop-file-utils appstream
)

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
