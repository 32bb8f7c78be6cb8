#!/usr/bin/env bash
# Renders the HUD and UI icons, art/icons/*.svg, to content/images/icons/*.png
# at 96 x 96 pixels (twice the 48 px they are designed to read at), so that
# they stay sharp on high-density screens. Run it after editing an icon and
# commit the SVG and the PNG together: the build and the game only read the
# PNGs and never need this tool.
#
# Needs rsvg-convert from the Debian package librsvg2-bin, which is not in
# scripts/deps.sh on purpose (nothing in the build uses it):
#   sudo apt-get install librsvg2-bin
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source_dir="$root/art/icons"
target_dir="$root/content/images/icons"
size=96

if ! command -v rsvg-convert >/dev/null; then
  echo "render-icons: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 1
fi

mkdir -p "$target_dir"
shopt -s nullglob
icons=("$source_dir"/*.svg)
if [ ${#icons[@]} -eq 0 ]; then
  echo "render-icons: no icons in $source_dir" >&2
  exit 1
fi
for svg in "${icons[@]}"; do
  name="$(basename "$svg" .svg)"
  rsvg-convert --width "$size" --height "$size" --format png --output "$target_dir/$name.png" "$svg"
  echo "$name.png"
done
