# The pass and fail bookkeeping of the shell end-to-end tests; sourced after setting check_name,
# the prefix of every line the test prints.
passed=0
failed=0

note() { echo "$check_name: $*"; }
pass() {
    passed=$((passed + 1))
    note "ok: $1"
}
fail() {
    failed=$((failed + 1))
    note "FAIL: $1" >&2
}
summary() { echo "$check_name: $passed passed, $failed failed"; }
# A step the rest of the run depends on went wrong: stop here.
abort() {
    fail "$1"
    summary
    exit 1
}
# Exit code 77 is what ctest reports as skipped.
skip() {
    note "SKIPPED: $1" >&2
    exit 77
}

check_equal() { # description expected actual
    if [[ "$2" == "$3" ]]; then
        pass "$1"
    else
        fail "$1: expected '$2', got '$3'"
    fi
}

# wait_for SECONDS COMMAND...: polls the command until it succeeds or the time is up.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        ((SECONDS >= deadline)) && return 1
        sleep 0.1
    done
}

# start_scratch PROGRAM: a scratch folder, removed at exit, with a copy of the program in $appdir,
# where it keeps its files. At exit the program ($app) and every process named in $helpers are
# killed first.
start_scratch() {
    scratch=$(mktemp -d)
    app=""
    helpers=""
    appdir="$scratch/app"
    mkdir "$appdir"
    cp "$1" "$appdir/varnik"
    trap end_scratch EXIT
    trap 'exit 130' INT TERM
}
end_scratch() {
    local pid
    for pid in $app $helpers; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
    rm -rf "$scratch"
}

# need_tools PACKAGES TOOL...: skips the test when a tool is missing, naming it and the Debian
# PACKAGES that scripts/deps.sh installs for it.
need_tools() {
    local packages=$1 tool missing=()
    shift
    for tool in "$@"; do
        command -v "$tool" >/dev/null || missing+=("$tool")
    done
    ((${#missing[@]} == 0)) || skip "missing ${missing[*]}; scripts/deps.sh installs them ($packages)"
}

# on_own_display SCRIPT ARGUMENTS...: runs the test again on an X server of its own unless it runs
# on one already; never on the user's desktop, since the test types into whatever has the focus.
on_own_display() {
    [[ -n "${VARNIK_OWN_DISPLAY:-}" ]] \
        || exec bash "$(dirname "${BASH_SOURCE[0]}")/../onxvfb.sh" bash "$@"
}
