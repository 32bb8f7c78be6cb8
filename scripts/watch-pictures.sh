#!/usr/bin/env bash
# Takes the two pictures of docs/content.md, "Making a level", again: a
# window on a copy of the content under --watch-content, the copy edited
# three seconds in (python3 edits the JSON), the last frame kept. Build the
# release preset first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game="$root/build/release/src/app/heapfield"
[ -x "$game" ] || { echo "build the release preset first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/content" "$work/content"

# edit FIELD-CHANGES-IN-PYTHON: applied to the first zone of level 1.
edit() {
    python3 - "$work/content/levels/level1.json" "$1" <<'PY'
import json, sys
path, change = sys.argv[1], sys.argv[2]
level = json.load(open(path))
zone = level["zones"][0]
exec(change)
json.dump(level, open(path, "w"), indent=2)
PY
}

# shot PICTURE CHANGE: a watched window, CHANGE made three seconds in.
shot() {
    (sleep 3; edit "$2") &
    SDL_VIDEODRIVER=offscreen "$game" --window --watch-content --content "$work/content" --level 1 \
        --seconds 4.5 --screenshot "$root/docs/images/$1" 2>/dev/null
    wait
    echo "docs/images/$1"
}

shot watch-content-edited.png \
    'next(h for h in zone["HeapDatas"] if h["InstanceID"] == 300003)["LocalPosition"] = [2.0, 0, -5.5]'
shot watch-content-faults.png \
    'h = zone["HeapDatas"]; h[0]["RespawnTime"] = "soon"; h[1]["AnimalType"] = "Unicorn"; h[2]["Colour"] = "red"'
