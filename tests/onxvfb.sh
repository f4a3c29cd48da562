#!/usr/bin/env bash
# Runs a command on an X server and a D-Bus session of its own, with Qt's X11 platform, and ends
# both when the command ends, however it ends. Every test that needs a real X server starts it
# through this script, and so does scripts/screenshots.sh.
# Usage: onxvfb.sh COMMAND [ARGUMENTS...]
# The command finds VARNIK_OWN_DISPLAY set to its display. Exits with 77 (a test skipped) when
# Xvfb or dbus-run-session is missing.
set -uo pipefail

missing=()
for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]} > 0)); then
    echo "onxvfb: SKIPPED: missing ${missing[*]}; scripts/deps.sh installs them (xvfb, dbus)" >&2
    exit 77
fi

scratch=$(mktemp -d)
xvfb=""
child=""
cleanup() {
    # The command runs in a process group of its own: this ends whatever it started, too.
    [[ -n "$child" ]] && kill -- "-$child" 2>/dev/null
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 141' PIPE

# Xvfb picks a free display itself and writes its number once it accepts clients, so two runs at
# the same time never share a display and nothing waits on a guess. The line is whole once its
# line feed is there. -noreset: by default the server resets whenever its last client leaves,
# and refuses a client that comes in the middle of it.
: >"$scratch/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$scratch/display" \
    2>"$scratch/xvfb.log" &
xvfb=$!
ready() { grep -q '^[0-9]' "$scratch/display" && [[ -z "$(tail -c1 "$scratch/display")" ]]; }
for ((i = 0; i < 150; ++i)); do
    ready && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
if ! ready; then
    cat "$scratch/xvfb.log" >&2
    echo "onxvfb: Xvfb did not start" >&2
    exit 1
fi

DISPLAY=":$(head -n1 "$scratch/display")"
export DISPLAY
export VARNIK_OWN_DISPLAY=$DISPLAY
export QT_QPA_PLATFORM=xcb
# A runtime folder of the run's own: Qt wants one, and the session bus starts the accessibility
# bus with this environment, whose socket must not be shared with another run.
export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Qt's X11 platform looks for the desktop's session bus; a private one keeps the run apart from
# the desktop, and a missing one would leave libdbus's error memory unfreed (LeakSanitizer).
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# In the background, so that a signal reaches the traps at once rather than when it ends.
setsid dbus-run-session -- "$@" &
child=$!
status=0
wait "$child" || status=$?
exit "$status"
