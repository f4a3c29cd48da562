#!/usr/bin/env bash
# Installs what is missing, builds Varnik and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target varnik
exec build/varnik
