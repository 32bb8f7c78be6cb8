#!/usr/bin/env bash
# A long headless autoplay under AddressSanitizer and UBSan that counts, at
# each level's start, the scene objects (all, parked for reuse, in play),
# the registered callbacks, the pending timers, the running tweens and the
# resident memory, and judges them (docs/proofs.md):
#
#   bash scripts/soak.sh [LEVELS]   (50 by default)
#
# Builds the asan preset first. Prints the table (markdown; also kept in
# build/asan/soak-LEVELS.md) and the RSS slope; exits 1 when a count does
# not come back round the chain, the slope is over its bound, the run did
# not reach LEVELS levels or the sanitizers found anything.
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-50}"
[[ "$levels" =~ ^[1-9][0-9]*$ ]] || { echo "usage: scripts/soak.sh [LEVELS]" >&2; exit 2; }

cmake --preset asan >/dev/null
cmake --build --preset asan --target heapfield

report="build/asan/soak-$levels.md"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
rm -f "$report"
status=0
# No level takes five minutes of game: the budget only stops a run that
# would otherwise go on for ever (the autoplayer's watchdog fails a stuck one
# long before).
# A quarantine of 32 MB (AddressSanitizer's default is 256) fills within
# the first levels, so that the memory measured from level 10 on is the
# game's own; freed memory is still held back long enough to catch a use
# after a level's objects are gone.
ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}" ./build/asan/src/app/heapfield --headless --autoplay --seconds $((levels * 300)) --levels "$levels" \
  --soak-report "$report" --data-dir "$data" 2>"$data/log.txt" || status=$?
if [ -f "$report" ]; then cat "$report"; fi
if [ "$status" -ne 0 ]; then
  echo "soak: heapfield exited with $status; the end of its log:" >&2
  tail -n 20 "$data/log.txt" >&2
  exit 1
fi
