#!/usr/bin/env bash
# Runs a test on its own Xvfb and session bus with Qt's X11 platform, for what only a real X
# server has (the primary selection). Usage: onxvfb.sh COMMAND [ARGUMENTS...]
set -euo pipefail

for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || {
        echo "onxvfb: $tool is missing; run scripts/deps.sh" >&2
        exit 1
    }
done
scratch=$(mktemp -d)
xvfb=""
cleanup() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# Xvfb picks a free display itself and reports its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
for ((i = 0; i < 150; ++i)); do
    grep -q '^[0-9]' "$scratch/display" && break
    sleep 0.1
done
grep -q '^[0-9]' "$scratch/display" || {
    cat "$scratch/xvfb.log" >&2
    echo "onxvfb: Xvfb did not start" >&2
    exit 1
}

export DISPLAY=":$(head -n1 "$scratch/display")"
export QT_QPA_PLATFORM=xcb
# A private runtime directory keeps Qt from warning about a missing one.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Qt's X11 platform looks for the desktop's session bus; a private one keeps the test apart from
# the desktop, and a missing one would leave libdbus's error memory unfreed (LeakSanitizer).
dbus-run-session -- "$@"
