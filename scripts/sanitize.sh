#!/usr/bin/env bash
# Builds Varnik with AddressSanitizer (LeakSanitizer on) and UBSan and runs the test suite; a
# sanitizer report from any process, test helpers included, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-asan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNIK_BUILD_TESTS=ON \
    -DVARNIK_SANITIZE=ON
cmake --build "$build" --parallel "$(nproc)"

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT
# A corrupt value in varnik.ini can make Qt ask for gigabytes, which an ordinary machine refuses
# and Qt then does without; the sanitizer refuses it likewise instead of ending the process.
export ASAN_OPTIONS="detect_leaks=1:log_path=$reports/asan:allocator_may_return_null=1:max_allocation_size_mb=1024"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/ubsan"

# The end-to-end test drives the real program on an X server and the install test checks files:
# neither runs more of our code than the rest of the suite does.
status=0
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -LE 'e2e|install' \
    || status=$?
# A refused request leaves only ASan's one-line warning that it failed to allocate; any other
# line is a report.
refused='^==[0-9]+==WARNING: AddressSanitizer failed to allocate 0x[0-9a-f]+ bytes$'
if compgen -G "$reports/*" > /dev/null && cat "$reports"/* | grep -qvE "$refused"; then
    cat "$reports"/*
    echo "sanitizer reports: see above" >&2
    status=1
fi
exit "$status"
