#!/usr/bin/env bash
# Builds the strings file fuzzer with clang, replays its seed corpus and then fuzzes for a while.
# Usage: scripts/fuzz.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${2:-build-fuzz}

bash scripts/deps.sh --fuzz

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNIK_BUILD_TESTS=OFF -DVARNIK_BUILD_FUZZ=ON
cmake --build "$build" --parallel "$(nproc)" --target fuzz_stringsfile
fuzzer=$(realpath "$build/fuzz/fuzz_stringsfile")

# Every seed once, as it is.
"$fuzzer" -runs=0 fuzz/corpus

# New inputs go into a copy of the corpus, so the source tree stays as it is. A failing input is
# kept in the work directory, whose path the output names.
work=$(mktemp -d)
cp -r fuzz/corpus "$work/corpus"
if ! "$fuzzer" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/" \
    "$work/corpus" > "$work/fuzz.log" 2>&1; then
    tail -n 60 "$work/fuzz.log"
    echo "fuzzing failed; the input and the whole log are in $work" >&2
    exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$work/fuzz.log"
rm -rf "$work"
