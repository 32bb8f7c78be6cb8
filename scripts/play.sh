#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it. Where no
# display exists the game plays headless; without arguments it then runs 20
# simulated seconds and prints its summary. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target heapfield
if [ $# -eq 0 ]; then
  exec ./build/release/src/app/heapfield --seconds 20 --summary
fi
exec ./build/release/src/app/heapfield "$@"
