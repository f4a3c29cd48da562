#!/usr/bin/env bash
# Builds the fuzzers of the strings file and the settings file with clang, replays each one's
# seed corpus and then fuzzes each for its share of SECONDS.
# Usage: scripts/fuzz.sh [SECONDS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=${2:-build-fuzz}

bash scripts/deps.sh --fuzz

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVARNIK_BUILD_TESTS=OFF -DVARNIK_BUILD_FUZZ=ON
targets=(stringsfile settingsfile)
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]/#/fuzz_}"

# A corrupt "@Variant(...)" value in varnik.ini makes Qt ask for as much memory as the value
# claims, gigabytes, and carry on without it when the system refuses. The fuzzers refuse such a
# request the way an ordinary machine does, instead of stopping at the first one.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1:max_allocation_size_mb=1024

# Each target gets its share of the time, so that the whole run takes about SECONDS.
share=$(( (seconds + ${#targets[@]} - 1) / ${#targets[@]} ))
for target in "${targets[@]}"; do
    fuzzer=$(realpath "$build/fuzz/fuzz_$target")
    corpus=fuzz/$target-corpus
    echo "== $target"

    # Every seed once, as it is.
    "$fuzzer" -runs=0 "$corpus"

    # New inputs go into a copy of the corpus, so the source tree stays as it is. A failing
    # input is kept in the work directory, whose path the output names.
    work=$(mktemp -d)
    cp -r "$corpus" "$work/corpus"
    if ! "$fuzzer" -max_total_time="$share" -print_final_stats=1 -artifact_prefix="$work/" \
        "$work/corpus" > "$work/fuzz.log" 2>&1; then
        tail -n 60 "$work/fuzz.log"
        echo "fuzzing $target failed; the input and the whole log are in $work" >&2
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$work/fuzz.log"
    rm -rf "$work"
done
