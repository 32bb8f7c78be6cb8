#!/usr/bin/env bash
# Kills whole autoplay runs of the game at random moments and restarts the
# game on the data folder each kill left, TRIALS times (300 by default), one
# after another on one folder; see tests/crash/GameKillTrials.cpp for what
# each trial checks.
#
#   bash scripts/kill-trials.sh [TRIALS [SEED]]
#
# Builds the release preset first (at most 4 jobs: the machine is shared).
# Prints the trials, the restarts that loaded a whole record, the worst game
# time a kill cost, the temporary files left after the restarts and how many
# kills landed in a write. Exits 1 at the first fault, naming the trial; the
# folder of the runs (build/release/kill-trials/) keeps their logs.
set -euo pipefail
cd "$(dirname "$0")/.."
trials="${1:-300}"
seed="${2:-1}"

cmake --preset release >/dev/null
cmake --build --preset release -j 4 --target heapfield heapfield_kill_trials
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ./build/release/tests/crash/heapfield_kill_trials ./build/release/src/app/heapfield \
  build/release/kill-trials "$trials" "$seed"
