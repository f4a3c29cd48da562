#!/usr/bin/env bash
# Installs what is missing, builds Varnik, installs it into a folder of the user's own and starts
# it from there. The program keeps its strings and settings beside itself, so they live in that
# folder, never in the build tree; reinstalling leaves them as they are.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=${VARNIK_HOME:-$HOME/.local/opt/varnik}
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target varnik
cmake --install build --prefix "$folder"
exec "$folder/varnik"
