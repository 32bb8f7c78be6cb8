#!/usr/bin/env bash
# Fuzzes the loaders with libFuzzer: the save, the content with its rules,
# replay timelines and input scripts, each for SECONDS seconds, one after
# another.
#
#   bash scripts/fuzz.sh SECONDS [TARGET...]   (save content replay script; all by default)
#
# Installs what is missing and builds the fuzz preset first (clang-14,
# AddressSanitizer and UndefinedBehaviorSanitizer, the whole project
# instrumented for coverage). Each target starts from its seeds in
# tests/fuzz/seeds/NAME/ and grows its own corpus in build/fuzz/corpus/NAME/,
# kept from run to run; the seeds in the repository are never written.
# FUZZ_JOBS (default 1) sets how many processes fuzz each target, for a
# machine that others share. An input that crashes is kept in
# build/fuzz/artifacts/NAME/. Prints each target's executions, coverage and
# crashes; exits 1 when any target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}"
shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(save content replay script)
jobs="${FUZZ_JOBS:-1}"

bash scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

failed=0
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  artifacts="build/fuzz/artifacts/$target"
  log="build/fuzz/$target.log"
  mkdir -p "$corpus" "$artifacts"
  crashes_before=$(find "$artifacts" -type f | wc -l)
  fork=()
  [ "$jobs" -gt 1 ] && fork=(-fork="$jobs" -ignore_crashes=1)
  status=0
  "build/fuzz/tests/fuzz/heapfield_fuzz_$target" "${fork[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$corpus" "tests/fuzz/seeds/$target" >"$log" 2>&1 || status=$?
  crashes=$(( $(find "$artifacts" -type f | wc -l) - crashes_before ))
  # The last figures libFuzzer printed (a forked run prints no final stats).
  executions=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1 || true)
  [ -n "$executions" ] || executions=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#' || true)
  coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*' || true)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | grep -o '[0-9]*' || true)
  echo "fuzz $target: ${executions:-0} executions in ${seconds} s, coverage ${coverage:-0} edges (${features:-0} features), corpus $(find "$corpus" -type f | wc -l) inputs, $crashes crashes"
  if [ "$status" -ne 0 ] || [ "$crashes" -gt 0 ]; then
    failed=1
    echo "fuzz $target failed (exit $status); its log is $log, the inputs are in $artifacts" >&2
    tail -n 30 "$log" >&2
  fi
done
exit "$failed"
