# Driving the real program on an X server with xdotool; sourced after checks.sh and
# start_scratch, which give abort, wait_for, check_equal, $appdir and $scratch.
main_title='^Varnik .* - strong unique passwords$'
window=""
run=0

# Starts the program from its directory with the xcb platform and waits for its window.
start_program() {
    run=$((run + 1))
    (cd "$appdir" && exec env -u QT_QPA_PLATFORM bash "$launcher" ./varnik >"$scratch/out$run.log" 2>"$scratch/err$run.log") &
    app=$!
    window=$(timeout 15 xdotool search --sync --onlyvisible --name "$main_title" | head -n1)
    [[ -n "$window" ]] || abort "run $run: the main window did not appear"
    focus_main
}

focus_main() {
    xdotool windowfocus --sync "$window" || abort "could not focus the main window"
}

keys() { xdotool key --delay 40 "$@"; }
typed() { xdotool type --delay 40 "$1"; }

# wait_exit DESCRIPTION: the program must end by itself with exit code 0.
wait_exit() {
    if ! wait_for 15 bash -c "! kill -0 $app"; then
        fail "$1: the program is still running"
        kill "$app"
    fi
    wait "$app"
    local code=$?
    app=""
    check_equal "$1: exit code" 0 "$code"
}
