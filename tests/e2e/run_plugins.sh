#!/usr/bin/env bash
# End-to-end test of the folders Qt loads plugins from: a library dropped into imageformats/,
# platformthemes/, styles/ or any other plugin folder beside the executable, the folder where
# Varnik keeps its files, must not run inside Varnik. Each plugin only leaves a mark when it runs.
# A first run finds the same plugins through QT_PLUGIN_PATH, a folder Qt does search, and must
# see their marks: so the test knows its plugins are the kinds Qt loads at start. A last run puts
# a qt.conf beside the executable that names another folder, holding Qt's own platform plugin
# beside the marking ones, as the plugin folder.
# Usage: run_plugins.sh path/to/varnik path/to/plugins path/to/qt's/plugins
# Exits with 77 (skipped) when a tool is missing.
set -u

check_name=plugins
# shellcheck source=checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

[[ $# -eq 3 && -x "$1" && -d "$2" && -d "$3/platforms" ]] || {
    echo "usage: $0 path/to/varnik path/to/plugins path/to/qt's/plugins" >&2
    exit 2
}
program=$(realpath "$1")
plugins=$(realpath "$2")
qtPlugins=$(realpath "$3")
here=$(realpath "$(dirname "${BASH_SOURCE[0]}")")

command -v xdotool >/dev/null || skip "missing xdotool; scripts/deps.sh installs it"
if [[ -z "${VARNIK_OWN_DISPLAY:-}" ]]; then
    exec bash "$here/../onxvfb.sh" bash "$0" "$program" "$plugins" "$qtPlugins"
fi
note "Xvfb on $DISPLAY"

start_scratch "$program"
# shellcheck source=drive.sh
source "$here/drive.sh"
export VARNIK_PLUGIN_MARKER="$scratch/marker"

# run DESCRIPTION [VARIABLE=VALUE...]: starts the program in the environment given, waits for its
# window and for what it paints first, and ends it.
run() {
    local description=$1
    shift
    rm -f "$VARNIK_PLUGIN_MARKER"
    run=$((run + 1))
    (cd "$appdir" && exec env -u QT_QPA_PLATFORM "$@" ./varnik >"$scratch/out$run.log" \
        2>"$scratch/err$run.log") &
    app=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --name "$main_title" | head -n1)
    [[ -n "$window" ]] || abort "$description: the main window did not appear"
    xdotool windowfocus --sync "$window" mousemove --window "$window" 100 100
    sleep 1
    kill "$app"
    wait "$app" 2>/dev/null
    app=""
}
# The folders whose plugins left a mark, in one line.
marked() { [[ -f "$VARNIK_PLUGIN_MARKER" ]] && sort -u "$VARNIK_PLUGIN_MARKER" | tr '\n' ' '; }

# Without platforms/, the program would find its own platform plugin there and fail to start.
searched="$scratch/searched"
mkdir "$searched"
for folder in "$plugins"/*/; do
    [[ $(basename "$folder") == platforms ]] || cp -r "$folder" "$searched/"
done
run "plugins on QT_PLUGIN_PATH" QT_PLUGIN_PATH="$searched" QT_IM_MODULE=varnik-test-input
control=$(marked)
note "run from QT_PLUGIN_PATH: marks from $control"
for folder in imageformats platformthemes platforminputcontexts; do
    [[ " $control" == *" $folder "* ]] && pass "a plugin in $folder/ on QT_PLUGIN_PATH runs" \
        || fail "a plugin in $folder/ on QT_PLUGIN_PATH runs: marks from '$control'"
done

cp -r "$plugins"/*/ "$appdir/"
for environment in "" QT_IM_MODULE=varnik-test-input XDG_CURRENT_DESKTOP=GNOME \
    QT_QPA_PLATFORMTHEME=gtk3 QT_STYLE_OVERRIDE=breeze; do
    # shellcheck disable=SC2086
    run "beside the executable ${environment:-(plain)}" $environment
    check_equal "no plugin beside the executable runs ${environment:-(plain)}" "" "$(marked)"
done

elsewhere="$scratch/elsewhere"
cp -r "$searched" "$elsewhere"
cp -r "$qtPlugins/platforms" "$elsewhere/"
printf '[Paths]\nPlugins=%s\n' "$elsewhere" >"$appdir/qt.conf"
run "qt.conf beside the executable"
check_equal "no plugin of a folder that a qt.conf beside the executable names runs" "" "$(marked)"

summary
((failed == 0))
