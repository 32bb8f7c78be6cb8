#!/usr/bin/env bash
# Takes the README's pictures that only a window shows (the simulated ad
# network's full-screen test ads and banner, the F3 panel) with the game's
# own --screenshot, in a window on a private Xvfb display driven by xdotool.
# The steps are timed on the wall clock, so a loaded machine may need a
# second try; the picture is the window's last frame at the --seconds given.
# Build first (cmake --preset release && cmake --build --preset release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bin="$root/build/release/src/app/heapfield"
[ -x "$bin" ] || { echo "build the release preset first" >&2; exit 1; }
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "needs xvfb and xdotool" >&2; exit 1; }
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 600x1000x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1

window_of_game() {
    local w=""
    for _ in $(seq 50); do
        w=$(xdotool search --name Heapfield 2>/dev/null | head -1) && [ -n "$w" ] && break
        sleep 0.1
    done
    echo "$w"
}

# The chest met in level 1 (the walk of docs/images/chest-input.json), its
# "+20 free" tapped: the test rewarded video counts down over the level.
d=$(mktemp -d) && cp -r docs/images/chest-data/. "$d"
"$bin" --window --seconds 8 --data-dir "$d" --screenshot docs/images/ad-rewarded.png 2>/dev/null &
game=$!
w=$(window_of_game)
sleep 0.5
xdotool mousemove --window "$w" 270 780 mousedown 1
sleep 0.05; xdotool mousemove --window "$w" 270 700
sleep 0.05; xdotool mousemove --window "$w" 270 690
sleep 3.6; xdotool mousemove --window "$w" 180 780
sleep 0.8; xdotool mouseup 1
sleep 1.0; xdotool mousemove --window "$w" 270 566 click 1
wait "$game"
echo docs/images/ad-rewarded.png
