#!/usr/bin/env bash
# Builds the benchmarks in Release, runs them all and prints each figure beside its floor, the
# ratio and whether it meets its target; a derivation has a time of its own as its target, and the
# digest alone as its floor for reference. Every figure is the median of several runs; the exit
# status is 1 when any figure is over its target.
#   bash bench/run.sh            # 5 runs of each benchmark, 11 of each start-up
#   RUNS=9 bash bench/run.sh     # more runs on a busy machine
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD_DIR:-build-bench}
runs=${RUNS:-5}
startupRuns=$((2 * runs + 1))

bash scripts/deps.sh --bench
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARNIK_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" \
    --target derivation_bench stringsfile_bench startup_bench generatestringsfile treeedit_bench \
    fingerprint_bench find_bench varnik bare_window form_floor startup_timer >/dev/null
bin=$build/bench

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Google Benchmark: the median of the repetitions, as "name time" lines in nanoseconds; the
# repetitions of all benchmarks are run in random order, so that a busy spell hits floors and
# programs alike. The derivation counts CPU time (a shared machine steals less of it); the
# strings file benchmarks time themselves (processor time to load, wall time to save).
medians() { # column (3 real, 4 CPU), executable, its options...
    local column=$1 executable=$2
    shift 2
    "$executable" "$@" --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
        --benchmark_enable_random_interleaving=true \
        --benchmark_out="$work/out.csv" --benchmark_out_format=csv >"$work/console.txt" 2>&1 \
        || { cat "$work/console.txt" >&2; exit 1; }
    awk -F, -v column="$column" '
        $1 ~ /_median"$/ {
            name = $1; gsub(/"/, "", name); sub(/(\/manual_time)?_median$/, "", name)
            scale = $5 == "ms" ? 1e6 : $5 == "us" ? 1e3 : 1
            print name, $column * scale
        }' "$work/out.csv"
}

echo "Running the derivation benchmarks ($runs runs each)..." >&2
medians 4 "$bin/derivation_bench" --benchmark_min_time=0.2 >"$work/figures.txt"
echo "Running the strings file benchmarks ($runs runs each)..." >&2
medians 3 "$bin/stringsfile_bench" >>"$work/figures.txt"
echo "Running the fingerprint benchmark ($runs runs each)..." >&2
medians 4 "$bin/fingerprint_bench" --benchmark_min_time=0.2 >>"$work/figures.txt"
echo "Running the find benchmark ($runs runs each)..." >&2
medians 4 "$bin/find_bench" --benchmark_min_time=0.5 >>"$work/figures.txt"

# Start-up: whole processes, in turn so that a busy spell hits all of them alike.
mkdir -p "$work/empty" "$work/medium" "$work/large" "$work/huge" "$work/longline" \
    "$work/shortline"
: >"$work/empty/varnikstrings.txt"
"$bin/generatestringsfile" 10000 "$work/medium/varnikstrings.txt"
"$bin/generatestringsfile" 100000 "$work/large/varnikstrings.txt"
"$bin/generatestringsfile" 1000000 "$work/huge/varnikstrings.txt"
# A line of 5 MB at the top of a few ordinary ones, and the same file with a line of 100
# characters instead.
"$bin/generatestringsfile" 20 "$work/few.txt"
{ head -c 3750000 /dev/urandom | base64 -w0; echo; cat "$work/few.txt"; } \
    >"$work/longline/varnikstrings.txt"
{ head -c 75 /dev/urandom | base64 -w0; echo; cat "$work/few.txt"; } \
    >"$work/shortline/varnikstrings.txt"
export QT_QPA_PLATFORM=offscreen
timeRun() { # name, command...: one run's wall time in ns, and the peak memory in KiB
    local name=$1 start end rss
    shift
    start=$(date +%s%N)
    rss=$("$@" 2>"$work/stderr.txt") || { cat "$work/stderr.txt" >&2; exit 1; }
    end=$(date +%s%N)
    echo "$name $((end - start))" >>"$work/startup.txt"
    echo "$name $rss" >>"$work/memory.txt"
}
echo "Timing start-up ($startupRuns runs each)..." >&2
"$bin/startup_bench" bare >/dev/null
for ((run = 0; run < startupRuns; ++run)); do
    timeRun bare "$bin/startup_bench" bare
    timeRun empty "$bin/startup_bench" main "$work/empty"
    timeRun medium "$bin/startup_bench" main "$work/medium"
    timeRun large "$bin/startup_bench" main "$work/large"
    timeRun shortline "$bin/startup_bench" main "$work/shortline"
    timeRun longline "$bin/startup_bench" main "$work/longline"
    for name in shortline longline; do
        echo "$name $("$bin/startup_bench" repaint "$work/$name" 2>/dev/null)" >>"$work/repaint.txt"
    done
done
# Start-up under X11, on a private Xvfb as tests/onxvfb.sh sets it up: the shipped program against a
# bare window, and stock Qt's window of the same kinds of widgets for reference, each timed from
# outside by startup_timer. The program keeps its strings file
# beside itself, so each case gets its own copy of it.
mkdir -p "$work/x11/empty" "$work/x11/medium" "$work/x11/large"
for name in empty medium large; do
    cp "$build/varnik" "$work/x11/$name/"
done
cp "$work/medium/varnikstrings.txt" "$work/x11/medium/"
cp "$work/large/varnikstrings.txt" "$work/x11/large/"
echo "Timing start-up under X11 ($startupRuns runs each)..." >&2
bash tests/onxvfb.sh bash -c '
    set -euo pipefail
    runs=$1 bin=$2 work=$3
    timeRun() { # name, command...
        local name=$1 ns
        shift
        ns=$("$bin/startup_timer" "$@" 2>"$work/x11/stderr.txt") \
            || { cat "$work/x11/stderr.txt" >&2; exit 1; }
        echo "$name $ns" >>"$work/x11.txt"
    }
    "$bin/startup_timer" "$bin/bare_window" >/dev/null
    for ((run = 0; run < runs; ++run)); do
        timeRun bare "$bin/bare_window"
        timeRun empty "$work/x11/empty/varnik"
        timeRun medium "$work/x11/medium/varnik"
        timeRun large "$work/x11/large/varnik"
        timeRun form "$bin/form_floor"
        timeRun formLarge "$bin/form_floor" "$work/x11/large/varnikstrings.txt"
    done' x11 "$startupRuns" "$bin" "$work" >/dev/null 2>"$work/stderr.txt" \
    || { cat "$work/stderr.txt" >&2; exit 1; }
echo "Timing tree edits ($runs runs)..." >&2
"$bin/treeedit_bench" "$runs" >>"$work/figures.txt" 2>"$work/stderr.txt" \
    || { cat "$work/stderr.txt" >&2; exit 1; }
echo "Measuring memory ($runs runs each)..." >&2
for ((run = 0; run < runs; ++run)); do
    timeRun huge "$bin/startup_bench" main "$work/huge"
done
for file in startup memory repaint x11; do
    sort -k1,1 -k2n "$work/$file.txt" | awk -v prefix="$file" '
        { values[$1] = values[$1] " " $2; count[$1]++ }
        END {
            for (name in values) {
                n = split(substr(values[name], 2), sorted, " ")
                median = n % 2 ? sorted[(n + 1) / 2] : (sorted[n / 2] + sorted[n / 2 + 1]) / 2
                print prefix "/" name, median
            }
        }' >>"$work/figures.txt"
done

awk '
    { figure[$1] = $2 }
    # A target of 0 marks a figure shown for reference only.
    function row(what, value, floorText, ratio, target) {
        if (target == 0) {
            printf "%-32s %11s %11s %7.2fx\n", what, value, floorText, ratio
            return
        }
        printf "%-32s %11s %11s %7.2fx  <= %.1fx  %s\n", what, value, floorText, ratio, target, \
            ratio <= target ? "PASS" : "FAIL"
        if (ratio > target)
            failed++
    }
    function time(ns) {
        return ns >= 1e6 ? sprintf("%.2f ms", ns / 1e6) \
            : ns >= 1e4 ? sprintf("%.1f us", ns / 1e3) : sprintf("%.0f ns", ns)
    }
    function compare(what, name, floorName, target) {
        if (!(name in figure) || !(floorName in figure)) {
            printf "%-32s missing\n", what
            failed++
            return
        }
        row(what, time(figure[name]), time(figure[floorName]), figure[name] / figure[floorName], \
            target)
    }
    # A figure against a time of its own; the floor is shown for reference only.
    function within(what, name, floorName, budget) {
        if (!(name in figure) || !(floorName in figure)) {
            printf "%-32s missing\n", what
            failed++
            return
        }
        printf "%-32s %11s %11s %8s  <= %s  %s\n", what, time(figure[name]), \
            time(figure[floorName]), "", time(budget), figure[name] <= budget ? "PASS" : "FAIL"
        if (figure[name] > budget)
            failed++
    }
    END {
        printf "%-32s %11s %11s %8s  %6s\n", "figure", "median", "floor", "ratio", "target"
        split("MD2 MD4 MD5 RIPEMD-128 RIPEMD-160 RIPEMD-256 RIPEMD-320 SHA-1 SHA-224 SHA-256 " \
            "SHA-384 SHA-512 Tiger WHIRLPOOL", hashes, " ")
        split("hex all grouped custom", renderings, " ")
        for (h = 1; h <= 14; h++)
            for (r = 1; r <= 4; r++)
                within("derive " hashes[h] " " renderings[r], \
                    "Derive/" hashes[h] "/" renderings[r], "Digest/" hashes[h], 20000)
        split("10000 100000 1000000", sizes, " ")
        for (s = 1; s <= 3; s++)
            compare("load " sizes[s] " nodes", "load/" sizes[s], "loadFloor/" sizes[s], 3.0)
        for (s = 1; s <= 3; s++)
            compare("save " sizes[s] " nodes", "save/" sizes[s], "saveFloor/" sizes[s], 3.0)
        # For reference, without targets: the two parts of a save against the same bytes written
        # in one call into the file itself, truncated in place (which a failed or interrupted
        # write would leave damaged).
        for (s = 1; s <= 3; s++)
            compare("  (writer alone, " sizes[s] ")", "writeTo/" sizes[s], "writeFloor/" sizes[s], 0)
        for (s = 1; s <= 3; s++)
            compare("  (safe replacement, " sizes[s] ")", "saveFloor/" sizes[s], \
                "writeFloor/" sizes[s], 0)
        split("load save", tasks, " ")
        for (t = 1; t <= 2; t++) {
            small = figure[tasks[t] "/10000"] / 10000
            large = figure[tasks[t] "/1000000"] / 1000000
            row(tasks[t] " per node, 1M vs 10k", time(large), time(small), large / small, 1.3)
        }
        compare("key press, password field", "KeyPress/field", "KeyPress/plain", 1.2)
        compare("  (the fingerprint hash alone)", "Fingerprint/hash", "KeyPress/plain", 0)
        compare("key press, find, 10,000 strings", "FindKey/program", "FindKey/stock", 1.2)
        compare("start-up, no strings file", "startup/empty", "startup/bare", 1.5)
        compare("start-up, 10,000 nodes", "startup/medium", "startup/bare", 0)
        compare("start-up, 100,000 nodes", "startup/large", "startup/bare", 3.0)
        compare("start-up, a 5 MB line", "startup/longline", "startup/shortline", 2.0)
        compare("X11 start-up, no strings file", "x11/empty", "x11/bare", 1.5)
        compare("X11 start-up, 10,000 nodes", "x11/medium", "x11/bare", 0)
        compare("X11 start-up, 100,000 nodes", "x11/large", "x11/bare", 2.5)
        # For reference, what stock Qt spends on a window of the same kinds of widgets, and on
        # the same 100,000 nodes in its own QStandardItemModel.
        compare("  (stock Qt form, no strings)", "x11/form", "x11/bare", 0)
        compare("  (stock Qt form, 100,000 nodes)", "x11/formLarge", "x11/bare", 0)
        compare("repaint, a 5 MB line", "repaint/longline", "repaint/shortline", 2.0)
        # Time per edit on a fully expanded view, against QStandardItemModel; the
        # target holds at the largest size, the smaller ones show how both grow.
        split("5000 10000 20000", groups, " ")
        split("remove insert setData", edits, " ")
        for (e = 1; e <= 3; e++)
            for (g = 1; g <= 3; g++)
                compare(edits[e] ", " groups[g] " groups", "edit/" edits[e] "/tree/" groups[g], \
                    "edit/" edits[e] "/standard/" groups[g], \
                    edits[e] != "setData" && groups[g] == 20000 ? 1.2 : 0)
        printf "%-32s %11s %11s\n", "  (memory, a 5 MB line)", \
            sprintf("%.0f MB", figure["memory/longline"] / 1024), \
            sprintf("%.0f MB", figure["memory/shortline"] / 1024)
        # Peak memory per node, over that with an empty file. At 10,000 nodes the difference is
        # a few megabytes and noisy, so it is shown for reference only.
        split("medium large huge", files, " ")
        split("10,000 100,000 1M", labels, " ")
        split("10000 100000 1000000", counts, " ")
        for (f = 1; f <= 3; f++) {
            perNode = (figure["memory/" files[f]] - figure["memory/empty"]) * 1024 / counts[f]
            if (f == 1) {
                printf "%-32s %11s\n", "memory per node, " labels[f] " nodes", \
                    sprintf("%.0f B", perNode)
                continue
            }
            printf "%-32s %11s %11s %8s  <= 400 B %s\n", "memory per node, " labels[f] " nodes", \
                sprintf("%.0f B", perNode), "", "", perNode <= 400 ? "PASS" : "FAIL"
            if (perNode > 400)
                failed++
        }
        printf "\n%d figure(s) over target.\n", failed
        exit failed > 0
    }' "$work/figures.txt"
