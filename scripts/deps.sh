#!/usr/bin/env bash
# The one list of Debian packages Heapfield needs to build, test and run.
# The README's commands and CI both call this, so a machine never builds on
# something the list forgot. Installs only what is missing; needs root or sudo.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libglm-dev libbox2d-dev nlohmann-json3-dev libtweeny-dev
  libspdlog-dev libcli11-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfmt-dev fonts-dejavu-core
  clang-14 libclang-rt-14-dev
  jq time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
