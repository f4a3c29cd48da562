#!/usr/bin/env bash
# Installs what is missing, builds Varnik, installs it into a folder of the user's own and starts
# it from there. The program keeps its strings and settings beside itself, so they live in that
# folder, never in the build tree; reinstalling leaves them as they are.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=${VARNIK_HOME:-$HOME/.local/opt/varnik}
bash scripts/deps.sh
# A folder of its own: the test build next to it is another configuration, and sharing one
# folder would rebuild everything at each switch.
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
cmake --build build-release --parallel "$(nproc)" --target varnik
cmake --install build-release --prefix "$folder"
exec "$folder/varnik"
