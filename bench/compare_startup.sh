#!/usr/bin/env bash
# Start-up of two builds side by side, as the user waits for it: each started in turn under one
# Xvfb until its window maps and paints (startup_timer), with no strings file and with 100,000
# strings, each beside a varnik.ini; prints the median of each.
#   bash bench/compare_startup.sh OLD_VARNIK NEW_VARNIK BENCH_BUILD_DIR [PAIRS]
# BENCH_BUILD_DIR is a Release build with -DVARNIK_BUILD_BENCH=ON that has built the targets
# startup_timer and generatestringsfile.
set -euo pipefail
old=$(realpath "$1") new=$(realpath "$2") bin=$(realpath "$3")/bench pairs=${4:-15}
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/generatestringsfile" 100000 "$work/large.txt"
for build in old new; do
    for case in empty large; do
        mkdir -p "$work/$build/$case"
        cp "${!build}" "$work/$build/$case/varnik"
        printf '[General]\nSelectedHashfunction=0\n' >"$work/$build/$case/varnik.ini"
    done
    cp "$work/large.txt" "$work/$build/large/varnikstrings.txt"
done

bash tests/onxvfb.sh bash -c '
    set -euo pipefail
    bin=$1 work=$2 pairs=$3
    # A first start of each fills the caches that every later start finds.
    "$bin/startup_timer" "$work/old/empty/varnik" >/dev/null
    "$bin/startup_timer" "$work/new/empty/varnik" >/dev/null
    for ((pair = 0; pair < pairs; ++pair)); do
        for case in empty large; do
            for build in old new; do
                echo "$build $case $("$bin/startup_timer" "$work/$build/$case/varnik")"
            done
        done
    done' _ "$bin" "$work" "$pairs" >"$work/times.txt"

for case in empty large; do
    for build in old new; do
        awk -v build="$build" -v case="$case" '$1 == build && $2 == case { print $3 / 1e6 }' \
            "$work/times.txt" | sort -n | awk -v build="$build" -v case="$case" '
                { ms[NR] = $1 }
                END { printf "%s, %s: median %.1f ms of %d starts\n", build, case, ms[int((NR + 1) / 2)], NR }'
    done
done
