#!/usr/bin/env bash
# Takes every picture of the README again with the game's own --screenshot,
# running the command written under each picture (the commands are the
# documentation: this script only runs them, each with a fresh data folder
# of its own). Build first (cmake --preset release && cmake --build --preset
# release). With a picture's path, takes only that one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bin="$root/build/release/src/app"
[ -x "$bin/heapfield" ] || { echo "build the release preset first" >&2; exit 1; }
export PATH="$bin:$PATH"
only=${1:-}
grep -o '\*`[^`]*--screenshot docs/images/[^`]*`\*' README.md | sed 's/^\*`//; s/`\*$//' |
while IFS= read -r command; do
    picture=$(grep -o 'docs/images/[a-z0-9-]*\.png' <<<"$command" | tail -1)
    [ -n "$only" ] && [ "$picture" != "$only" ] && continue
    case "$command" in *Xvfb*) echo "skip (a window): $picture"; continue ;; esac
    echo "$picture"
    log=$(mktemp)
    bash -c "$command" >/dev/null 2>"$log" || { cat "$log" >&2; echo "failed: $command" >&2; exit 1; }
    rm -f "$log"
done
