#!/usr/bin/env bash
# Installs what is missing, builds Varnik with its tests and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
# build/, apart from the Release build of scripts/run.sh in build-release/.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNIK_BUILD_TESTS=ON
cmake --build build --parallel "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure
