#!/usr/bin/env bash
# Starts the program the way every end-to-end test starts it, and becomes it (exec: the process id
# the test holds is the program's).
# Usage: launch.sh COMMAND [ARGUMENTS...], where COMMAND runs the program (./varnik, or setpriv
# and its options followed by ./varnik).
#
# - Every Qt warning aborts the program, so that a test that drives it through a fault Qt only
#   warns about fails, and every warning is marked (WARNING_MARK) in its output, so that a test
#   that ends the program itself still finds one in the log.
# - On an X server with a session bus of the test's own (onxvfb.sh), the accessibility bus is
#   attached, as a screen reader attaches it: the program then answers the bus's requests on its
#   widgets and models, and a fault in what it tells the bus shows up as a warning too.
set -u

# The one exception: a run whose environment the test sets up to make Qt warn (a style that only
# a plugin the program must not load would provide, say) names that warning in
# VARNIK_EXPECTED_WARNING. The program then goes on after it, and checks.sh fails the test on
# any other warning of that run, and when that one does not come.
if [[ -z "${VARNIK_EXPECTED_WARNING:-}" ]]; then
    export QT_FATAL_WARNINGS=1
fi
# The mark is what checks.sh and atspisession.py look for; each message stays whole after it.
export QT_MESSAGE_PATTERN="%{if-warning}varnik-qt-warning: %{endif}%{if-critical}varnik-qt-warning: %{endif}%{if-fatal}varnik-qt-warning: %{endif}%{message}"

if [[ -n "${VARNIK_OWN_DISPLAY:-}" && -n "${DISPLAY:-}" && -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    # Qt 6.4 never registers on the bus when it is handed the bus's address: it asks the session
    # bus, which starts the accessibility bus (at-spi2-core) on demand.
    unset AT_SPI_BUS_ADDRESS
fi

exec "$@"
