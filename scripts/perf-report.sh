#!/usr/bin/env bash
# Measures the game on this machine and writes the figures, each with the
# command that made it and the machine it ran on, to docs/PERFORMANCE.md:
# the benchmarks (bench/, as JSON), the headless chain under /usr/bin/time,
# start-up to the first frame, a windowed offscreen run, the binary's size.
#
#   bash scripts/perf-report.sh              # release build, every figure (about 5 minutes)
#   bash scripts/perf-report.sh --quick      # short runs, no repeats; writes build/perf-report/PERFORMANCE.md
#   bash scripts/perf-report.sh --no-build --out /tmp/perf.md
#
# A figure that cannot be measured (a benchmark missing or failing, a run
# that does not finish) reads "n/a" with the reason; the report is written
# regardless, and only --strict makes that an exit code of 1 (as CI runs
# --quick). JOBS (default 4) bounds the build's parallel jobs.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

arguments="$*"
quick=0
build=1
strict=0
out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --quick) quick=1 ;;
    --no-build) build=0 ;;
    --strict) strict=1 ;;
    --out) shift; out="${1:?--out needs a file}" ;;
    -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "perf-report: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$out" ]; then
  if [ "$quick" -eq 1 ]; then out="build/perf-report/PERFORMANCE.md"; else out="docs/PERFORMANCE.md"; fi
fi

for tool in jq /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "perf-report: $tool is missing: bash scripts/deps.sh installs it" >&2; exit 2; }
done

game="build/release/src/app/heapfield"
bench="build/release/bench/heapfield_bench"
work=$(mktemp -d /tmp/heapfield-perf-XXXXXX)
trap 'rm -rf "$work"' EXIT
if [ "$quick" -eq 1 ]; then reps=1; window_seconds=3; starts=2; chains=1; else reps=3; window_seconds=60; starts=5; chains=3; fi

say() { echo "perf-report: $*" >&2; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
fresh() { mktemp -d "$work/data-XXXXXX"; }
# The median of the numbers on stdin, one a line; empty when there are none.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# `value` or "n/a (reason)".
or_na() { if [ -n "$1" ]; then echo "$1"; else echo "n/a ($2)"; fi; }

body="$work/body.md"
: >"$body"
md() { printf '%s\n' "$@" >>"$body"; }
section() {
  md "" "## $1" "" "Load average (1, 5, 15 min) when it began: $(load)." ""
}
command_line() { md "" '```sh' "$@" '```'; }

# --- the build -------------------------------------------------------------
if [ "$build" -eq 1 ]; then
  say "building the release preset"
  launcher=()
  command -v ccache >/dev/null && launcher=(env CMAKE_CXX_COMPILER_LAUNCHER=ccache)
  if ! { "${launcher[@]}" cmake --preset release >/dev/null && cmake --build --preset release -j "${JOBS:-4}"; } >"$work/build.log" 2>&1; then
    tail -20 "$work/build.log" >&2
    say "the release build failed; measuring what is there"
  fi
fi

cache="build/release/CMakeCache.txt"
cache_value() { [ -f "$cache" ] && sed -n "s/^$1:[A-Z]*=//p" "$cache" | head -1; }
cxx=$(cache_value CMAKE_CXX_COMPILER)
compiler=$(or_na "$([ -n "$cxx" ] && "$cxx" --version 2>/dev/null | head -1)" "no CMakeCache.txt in build/release")
build_type=$(or_na "$(cache_value CMAKE_BUILD_TYPE)" "no CMakeCache.txt in build/release")
build_flags=$(cache_value CMAKE_CXX_FLAGS_RELEASE)
cpu=$(or_na "$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)" "/proc/cpuinfo has no model name")
cores=$(nproc)
mesa=$(or_na "$(dpkg-query -W -f '${Version}' libgl1-mesa-dri 2>/dev/null)" "libgl1-mesa-dri is not installed")
swrast=$(dpkg -L libgl1-mesa-dri 2>/dev/null | grep -m1 '/swrast_dri.so$')
llvm_lib=$([ -n "$swrast" ] && ldd "$swrast" 2>/dev/null | grep -o 'libLLVM[-.0-9a-z]*' | head -1)
llvm=$(or_na "$([ -n "$llvm_lib" ] && echo "$llvm_lib ($(dpkg -S "$llvm_lib" 2>/dev/null | head -1 | cut -d: -f1 | xargs -r dpkg-query -W -f '${Package} ${Version}'))")" "no swrast_dri.so linked to LLVM")
commit=$(git rev-parse --short HEAD 2>/dev/null)
dirty=$(git status --porcelain --untracked-files=no 2>/dev/null | grep -v " $out\$" | grep -q . && echo " (with uncommitted changes)")
load_at_start=$(load)
gl_version="n/a (no window run)"

# --- benchmarks ------------------------------------------------------------
# run_bench NAME FILTER [ARGS...]: the benchmark's JSON in $work/NAME.json,
# its stderr beside it; a missing executable leaves no file.
run_bench() {
  local name="$1" filter="$2"
  shift 2
  [ -x "$bench" ] || return 0
  say "benchmark $filter"
  "$bench" --benchmark_filter="$filter" --benchmark_format=json --benchmark_out_format=json \
    --benchmark_out="$work/$name.json" "$@" >/dev/null 2>"$work/$name.err"
  echo $? >"$work/$name.rc"
}
# bench_value NAME RUN_REGEX FIELD DIGITS: the field of the first run whose
# name matches, its median over the repetitions where there are some; or
# "n/a (reason)".
bench_value() {
  local name="$1" re="$2" field="$3" digits="${4:-2}"
  if [ ! -x "$bench" ]; then echo "n/a (not built)"; return; fi
  if ! jq -e '.benchmarks' "$work/$name.json" >/dev/null 2>&1; then
    echo "n/a (the benchmark exited with $(cat "$work/$name.rc" 2>/dev/null) and no whole JSON: $(tail -1 "$work/$name.err" 2>/dev/null | cut -c1-120))"
    return
  fi
  jq -r --arg re "$re" --arg f "$field" --argjson d "$digits" '
    def fmt: if type == "number" then (. * pow(10; $d) | round / pow(10; $d) | tostring) else tostring end;
    [.benchmarks[] | select(.run_name | test($re))] as $runs
    | ($runs | map(select(.error_occurred == true)) | first) as $error
    | if ($runs | length) == 0 then "n/a (no benchmark matching \($re) in its output)"
      elif $error then "n/a (\($error.error_message))"
      else (($runs | map(select(.aggregate_name == "median")) | first) // ($runs | first)) as $run
        | ($run[$f] // ($runs | map(.[$f] | select(. != null)) | first)) as $value
        | if $value == null then "n/a (no \($f) in \($run.name))" else ($value | fmt) end
      end' "$work/$name.json" 2>/dev/null || echo "n/a (the benchmark's JSON could not be read)"
}
bench_context() {
  [ -s "$work/$1.json" ] && jq -r '"load average \(.context.load_avg | map(. * 100 | round / 100) | join(" ")) at its start, " +
    "Google Benchmark itself built as \(.context.library_build_type) (the Debian package; the game code is the release preset)"' "$work/$1.json" 2>/dev/null
}
# bench_note NAME [once]: how the benchmark ran; "once" for one that is not repeated.
bench_note() {
  local context
  context=$(bench_context "$1")
  if [ ! -x "$bench" ]; then
    md "" "n/a: $bench is not built."
  elif [ "$reps" -gt 1 ] && [ "${2:-}" != once ]; then
    md "" "Benchmark run: $(or_na "$context" "no JSON"); each figure the median of $reps repetitions."
  else
    md "" "Benchmark run: $(or_na "$context" "no JSON"); one run of each."
  fi
}
repeat=(--benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true)
[ "$reps" -eq 1 ] && repeat=()
# The options as the report's commands show them, with a space before each.
shown() { local word; for word in "$@"; do printf ' %s' "$word"; done; }
quick_time=()
[ "$quick" -eq 1 ] && quick_time=(--benchmark_min_time=0.05)

section "Game logic per frame"
run_bench frame '^BM_GameFrame/' "${repeat[@]}"
md "One frame of the whole game's logic, headless (no drawing), while the autoplayer plays the level;" \
   "900 frames timed one by one after the level is built; x10 is the shipped level with ten times its heaps and plants." \
   "The mean and the 99th percentile take in the frames that wait for a save's disk sync (a headless frame waits for the worker)." \
   "" "| level | heaps+plants | median µs | p99 µs | mean µs | still in play |" "|---|---|---|---|---|---|"
for times in 1 10; do
  for level in 1 2 3 4 5; do
    re="^BM_GameFrame/level:$level/objects_x:$times/"
    in_play=$(bench_value frame "$re" in_play 0)
    case "$in_play" in 1) in_play=yes ;; 0) in_play="no (the level ended within the frames)" ;; esac
    md "| $level (x$times) | $(bench_value frame "$re" 'heaps+plants' 0) | $(bench_value frame "$re" median_us 1) | $(bench_value frame "$re" p99_us 1) | $(bench_value frame "$re" real_time 1) | $in_play |"
  done
done
command_line "$bench --benchmark_filter='^BM_GameFrame/'$(shown "${repeat[@]}") --benchmark_format=json"
bench_note frame

section "Heap allocations per frame"
run_bench alloc '^BM_(WalkWithAutosaves|AutoplayAllocations)' "${quick_time[@]}"
md "Every thread's allocations, counted frame by frame. Walking: level 1, the stick held and turning," \
   "frames 300 to 1500 with four autosaves among them. Autoplay: a fresh game played through level 1, and through the chain." \
   "" "| run | allocs/frame | frames | allocating frames | worst frame (allocs) |" "|---|---|---|---|---|"
re='^BM_WalkWithAutosaves'
md "| walking, level 1 | $(bench_value alloc "$re" 'allocs/frame' 2) | $(bench_value alloc "$re" frames 0) | $(bench_value alloc "$re" 'allocating frames' 0) | $(bench_value alloc "$re" 'worst frame allocs' 0) |"
for levels in 1 5; do
  re="^BM_AutoplayAllocations/$levels/"
  if [ "$levels" -eq 1 ]; then played="level 1"; else played="the chain ($levels levels)"; fi
  md "| autoplay, $played: steady play | $(bench_value alloc "$re" 'play allocs/frame' 2) | $(bench_value alloc "$re" 'play frames' 0) | $(bench_value alloc "$re" 'play allocating frames' 0) | $(bench_value alloc "$re" 'play worst frame allocs' 0) |"
  md "| autoplay, $played: loading and level changes | $(bench_value alloc "$re" 'loading allocs/frame' 2) | $(bench_value alloc "$re" 'loading frames' 0) | $(bench_value alloc "$re" 'loading allocating frames' 0) | $(bench_value alloc "$re" 'loading worst frame allocs' 0) |"
  md "| autoplay, $played: every frame (the autoplayer's own steering $(bench_value alloc "$re" 'autoplayer allocs/frame' 2)/frame) | $(bench_value alloc "$re" 'allocs/frame' 2) | $(bench_value alloc "$re" frames 0) | | |"
done
command_line "$bench --benchmark_filter='^BM_(WalkWithAutosaves|AutoplayAllocations)'$(shown "${quick_time[@]}") --benchmark_format=json"
bench_note alloc once

section "Level build"
run_bench build '^BM_BuildLevel/' "${repeat[@]}" "${quick_time[@]}"
md "Headless, the shipped content: from a click on \"Next\" to the level-loaded signal of each level of the chain," \
   "the save the click asks for included (a headless frame waits for the worker)." "" "| level | file | ms |" "|---|---|---|"
for level in 1 2 3 4 5; do
  re="^BM_BuildLevel/level:$level/"
  md "| $level | $(bench_value build "$re" label 0) | $(bench_value build "$re" real_time 2) |"
done
command_line "$bench --benchmark_filter='^BM_BuildLevel/'$(shown "${repeat[@]}" "${quick_time[@]}") --benchmark_format=json"
bench_note build

section "Save"
run_bench save '^BM_Save' "${repeat[@]}" "${quick_time[@]}"
md "Collecting the record is the main thread's part of a save; the write (serialising, then the atomic replace" \
   "with its two fsyncs) is the worker's, which a window's frames do not wait for." \
   "" "| what | µs | record |" "|---|---|---|"
for level in 1 2 3 4 5; do
  re="^BM_SaveCollectGameState/level:$level"
  md "| the running game's state collected, level $level after up to 40 s of autoplay | $(bench_value save "$re" real_time 2) | zones open: $(bench_value save "$re" 'unlocked zones' 0), farms: $(bench_value save "$re" farms 0), $(bench_value save "$re" 'save bytes' 0) bytes |"
done
md "| five levels' worth of savers (40 zones, 15 farms) collected | $(bench_value save '^BM_SaveCollectOnTheMainThread' real_time 2) | synthetic |"
md "| serialised and written with its fsyncs (the file system below) | $(bench_value save '^BM_SaveWriteWithFsync' real_time 1) | synthetic |"
command_line "$bench --benchmark_filter='^BM_Save'$(shown "${repeat[@]}" "${quick_time[@]}") --benchmark_format=json"
bench_note save
md "The data folder's file system: $(or_na "$(df -T "${TMPDIR:-/tmp}" 2>/dev/null | awk 'NR == 2 { print $2 }')" "df failed") (${TMPDIR:-/tmp})."

section "Frames per second of the renderer"
run_bench render '^BM_RenderLevel/' "${repeat[@]}" "${quick_time[@]}"
md "540x960 offscreen (SDL offscreen driver, Mesa llvmpipe on LP_NUM_THREADS=2 rasteriser threads): the world, HUD" \
   "and labels one second into each level, every frame finished with glFinish." \
   "" "| level | fps | ms/frame | objects | draw calls | triangles |" "|---|---|---|---|---|---|"
for level in 1 2 3 4 5; do
  re="^BM_RenderLevel/$level/"
  md "| $level | $(bench_value render "$re" fps 1) | $(bench_value render "$re" real_time 2) | $(bench_value render "$re" objects 0) | $(bench_value render "$re" drawCalls 0) | $(bench_value render "$re" triangles 0) |"
done
command_line "SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 $bench --benchmark_filter='^BM_RenderLevel/'$(shown "${repeat[@]}" "${quick_time[@]}") --benchmark_format=json"
bench_note render

# --- the headless chain ----------------------------------------------------
section "Headless chain"
chain_args=(--headless --autoplay --seconds 3600 --levels 6 --summary)
walls=() cpus=() sims=() peaks=() chain_failure=""
if [ ! -x "$game" ]; then
  chain_failure="$game is not built"
else
  for ((i = 1; i <= chains; i++)); do
    say "headless chain $i of $chains"
    data=$(fresh)
    if /usr/bin/time -f '%e %U %S %M' -o "$work/chain.time" "$game" "${chain_args[@]}" --data-dir "$data" \
         >"$work/chain.json" 2>"$work/chain.log"; then
      read -r wall user sys peak <"$work/chain.time"
      walls+=("$wall")
      cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')")
      peaks+=("$peak")
      sims+=("$(jq -r '.simSeconds' "$work/chain.json" 2>/dev/null)")
    else
      chain_failure="the run exited with $(tail -1 "$work/chain.time" 2>/dev/null): $(grep -m1 -i 'error\|fail' "$work/chain.log" | cut -c1-160)"
    fi
  done
fi
if [ ${#walls[@]} -gt 0 ]; then
  wall=$(printf '%s\n' "${walls[@]}" | median)
  cpu_s=$(printf '%s\n' "${cpus[@]}" | median)
  sim=$(printf '%s\n' "${sims[@]}" | median | awk '{ printf "%.1f", $1 }')
  peak=$(printf '%s\n' "${peaks[@]}" | median)
  levels_done=$(jq -r '[.levels[] | select(.completedAt != null)] | length' "$work/chain.json" 2>/dev/null)
  md "The five levels of the chain and level 1 again, played by the autoplayer from a fresh data folder (so with the full content check)." \
     "" "| figure | median of ${#walls[@]} |" "|---|---|" \
     "| simulated seconds | $sim (levels completed: $(or_na "$levels_done" "no summary")) |" \
     "| wall seconds | $wall |" \
     "| processor seconds (user + system) | $cpu_s |" \
     "| headless speed, simulated per wall second | $(awk -v s="$sim" -v w="$wall" 'BEGIN { if (w > 0) printf "%.0fx real time", s / w; else print "n/a (too fast for /usr/bin/time)" }') |" \
     "| simulated per processor second | $(awk -v s="$sim" -v c="$cpu_s" 'BEGIN { if (c > 0) printf "%.0fx", s / c; else print "n/a" }') |" \
     "| peak resident memory | $(awk -v k="$peak" 'BEGIN { printf "%.1f MB", k / 1024 }') |"
  [ -n "$chain_failure" ] && md "" "One run failed: $chain_failure."
else
  md "n/a ($chain_failure)"
fi
command_line "/usr/bin/time -f '%e %U %S %M' $game ${chain_args[*]} --data-dir \"\$(mktemp -d)\""
md "" "The wall time includes the saves' disk syncs, which a headless frame waits for so that runs repeat frame for frame."
run_bench chain '^BM_HeadlessChain'
md "In-process, the same chain (\`BM_HeadlessChain\`): $(bench_value chain '^BM_HeadlessChain' sim_s_per_wall_s 0) simulated seconds per wall second," \
   "$(bench_value chain '^BM_HeadlessChain' sim_s_per_cpu_s 0) per processor second."
command_line "$bench --benchmark_filter='^BM_HeadlessChain' --benchmark_format=json"
bench_note chain once

# --- start-up --------------------------------------------------------------
section "Start-up to the first frame"
md "Wall time from the start of the process (its static initialisation, after the dynamic loader) to the end of its first frame" \
   "and to the end of the first frame with a level built; headless the game logs them, a window's summary has them too" \
   "(\`startupFirstFrameMs\`, \`startupFirstPlayFrameMs\`). A fresh data folder means the full content check; a second start" \
   "on the same folder reads the remembered check." "" \
   "| run | first frame ms (median) | first frame of play ms (median) | runs |" "|---|---|---|---|"
# startup_row LABEL LOGS...: the medians of the start-up log lines.
startup_row() {
  local label="$1" first play count
  shift
  first=$(grep -ho 'start-up: first frame [0-9.]* ms' "$@" 2>/dev/null | awk '{ print $4 }' | median)
  play=$(grep -ho 'first frame of play [0-9.]* ms' "$@" 2>/dev/null | awk '{ print $5 }' | median)
  count=$(grep -l 'start-up: first frame' "$@" 2>/dev/null | wc -l)
  md "| $label | $(or_na "$first" "no start-up line in the log") | $(or_na "$play" "no level built") | $count |"
}
if [ -x "$game" ]; then
  say "start-up runs"
  for ((i = 1; i <= starts; i++)); do
    data=$(fresh)
    "$game" --headless --seconds 1 --data-dir "$data" >/dev/null 2>"$work/cold-$i.log"
    "$game" --headless --seconds 1 --data-dir "$data" >/dev/null 2>"$work/warm-$i.log"
    LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen "$game" --window --seconds 1 --data-dir "$(fresh)" >/dev/null 2>"$work/window-$i.log"
  done
  startup_row "headless, fresh data folder" "$work"/cold-*.log
  startup_row "headless, second start" "$work"/warm-*.log
  startup_row "window (offscreen, LP_NUM_THREADS=2), fresh data folder" "$work"/window-*.log
  versions=()
  for ((i = 1; i <= starts; i++)); do
    begin=$EPOCHREALTIME
    "$game" --version >/dev/null 2>&1
    versions+=("$(awk -v a="$begin" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", (b - a) * 1000 }')")
  done
  md "| \`--version\`, the whole process (exec, dynamic loader, exit) | $(printf '%s\n' "${versions[@]}" | median) | | $starts |"
else
  md "n/a ($game is not built)"
fi
command_line "$game --headless --seconds 1 --data-dir \"\$d\" 2>&1 | grep start-up     # twice on one fresh \$d" \
  "LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen $game --window --seconds 1 --data-dir \"\$(mktemp -d)\" 2>&1 | grep start-up"

# --- the window ------------------------------------------------------------
section "Window run"
window_cmd=(env LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen "$game" --window --seconds "$window_seconds" --summary)
if [ -x "$game" ]; then
  say "window run of $window_seconds s"
  "${window_cmd[@]}" --data-dir "$(fresh)" >"$work/window.json" 2>"$work/window.log"
  window_exit=$?
  gl_version=$(or_na "$(grep -o 'OpenGL[^,]*' "$work/window.log" | head -1)" "the window's log names no GL")
  if jq -e '.window' "$work/window.json" >/dev/null 2>&1; then
    w() { jq -r --arg f "$1" '.window[$f] | if . == null then "n/a (null)" else tostring end' "$work/window.json"; }
    md "540x960 window on SDL's offscreen driver, Mesa llvmpipe with 2 rasteriser threads, no autoplay, $window_seconds s of game time" \
       "(exit code $window_exit). Frames are capped at 60 fps where the swap does not wait (llvmpipe offscreen)." \
       "" "| figure | value |" "|---|---|" \
       "| frames submitted / presented (finished by their fences) | $(w framesSubmitted) / $(w framesPresented) |" \
       "| most frames in flight | $(w maxFramesInFlight) |" \
       "| swap interval, frame cap | $(w swapInterval), $(w capFps) fps |" \
       "| frames timed, out of play | $(w framesTimed), $(w framesOutOfPlay) |" \
       "| frame period p99 / worst ms | $(w p99FrameMs) / $(w worstFrameMs) |" \
       "| busy time per frame p99 / worst ms | $(w p99BusyMs) / $(w worstBusyMs) |" \
       "| resident memory at start of play / middle / end / most, MB | $(w rssStartMB) / $(w rssMiddleMB) / $(w rssEndMB) / $(w rssMaxMB) |" \
       "| start-up: first frame / first frame of play ms | $(w startupFirstFrameMs) / $(w startupFirstPlayFrameMs) |"
  else
    md "n/a (the run printed no window object; exit code $window_exit: $(tail -1 "$work/window.log" | cut -c1-160))"
  fi
else
  md "n/a ($game is not built)"
fi
command_line "LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen $game --window --seconds $window_seconds --summary --data-dir \"\$(mktemp -d)\""

# --- size ------------------------------------------------------------------
section "Binary size"
md "| file | as built | stripped |" "|---|---|---|"
for file in "$game" "$bench"; do
  if [ -f "$file" ]; then
    stripped="n/a (strip failed)"
    strip -o "$work/stripped" "$file" 2>/dev/null && stripped="$(stat -c %s "$work/stripped") bytes"
    md "| \`$file\` | $(stat -c %s "$file") bytes | $stripped |"
  else
    md "| \`$file\` | n/a (not built) | n/a |"
  fi
done
command_line "stat -c %s $game && strip -o /tmp/heapfield.stripped $game && stat -c %s /tmp/heapfield.stripped"

# --- the report ------------------------------------------------------------
mkdir -p "$(dirname "$out")"
{
  echo "# Performance"
  echo
  echo "Written by \`bash scripts/perf-report.sh${arguments:+ $arguments}\` on $(date -u '+%Y-%m-%d %H:%M UTC'), commit $(or_na "$commit" "not a git checkout")${dirty}."
  echo "Every figure below comes from the command under it, run on this machine, one after another."
  echo "The machine is shared: the load average beside each section says how busy it was; compare figures run on the same machine."
  if awk -v l="${load_at_start%% *}" -v c="$cores" 'BEGIN { exit !(l > c) }'; then
    echo "This run began with more runnable tasks than cores (load ${load_at_start%% *} on $cores): expect every time to be longer and noisier than on an idle machine."
  fi
  echo
  echo "| machine | |"
  echo "|---|---|"
  echo "| CPU | $cpu |"
  echo "| cores | $cores |"
  echo "| load average at the start | $load_at_start |"
  echo "| kernel | $(uname -sr) |"
  echo "| Mesa (libgl1-mesa-dri) | $mesa |"
  echo "| LLVM (llvmpipe) | $(or_na "$llvm" "no libllvm package") |"
  echo "| GL of the window run | $gl_version |"
  echo "| compiler | $compiler |"
  echo "| build type | $build_type ${build_flags:+(\`$build_flags\`)} |"
  cat "$body"
} >"$out"
say "wrote $out"
missing=$(grep -o 'n/a ([^)]*' "$out" | sort | uniq -c | sort -rn)
if [ -n "$missing" ]; then
  say "figures not measured:"
  echo "$missing" >&2
  [ "$strict" -eq 1 ] && exit 1
fi
exit 0
