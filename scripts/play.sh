#!/usr/bin/env bash
# Installs what is missing, builds the release game and starts it: a window
# where a display exists; otherwise the game plays itself headless through
# level 1 (at most 300 simulated seconds) and prints its summary. Arguments,
# if any, go to the game instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target heapfield
if [ $# -eq 0 ]; then
  driver="${SDL_VIDEODRIVER:-}"
  if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || [ "$driver" = offscreen ] || [ "$driver" = dummy ]; then
    exec ./build/release/src/app/heapfield --autoplay --seconds 300 --levels 1 --summary
  fi
fi
exec ./build/release/src/app/heapfield "$@"
