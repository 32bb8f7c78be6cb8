#!/usr/bin/env bash
# Installs what is missing, builds every test and runs them all. The preset
# defaults to asan (AddressSanitizer + UndefinedBehaviorSanitizer); pass
# another (debug, release, tsan) as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-asan}"
bash scripts/deps.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)"
