#!/usr/bin/env bash
# The game draws with OpenGL ES 3.0 only, on a phone and on a desktop's
# OpenGL 3.3 core fallback alike (they share one list of entry points,
# src/engine/render/internal/GlFunctions.h). This check fails, naming each
# one, on any GL entry point the game's code reaches that OpenGL ES 3.0's
# header does not declare: one loaded by name (the list, or any "gl..."
# string handed to a loader), one called directly, one an object file links
# against; and on any include of a desktop GL header.
#
#   scripts/check-gles3.sh [SOURCE_FOLDER [BUILD_FOLDER]]
#
# SOURCE_FOLDER defaults to src/; BUILD_FOLDER (optional) is a build whose
# libraries of the game are searched with nm. GLES3_HEADER names the
# header (default /usr/include/GLES3/gl3.h, from libgles-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
sources=${1:-src}
build=${2:-}
header=${GLES3_HEADER:-/usr/include/GLES3/gl3.h}

[[ -d $sources ]] || { echo "check-gles3: no folder $sources" >&2; exit 2; }
[[ -f $header ]] || { echo "check-gles3: no header $header (libgles-dev)" >&2; exit 2; }

es3=$(grep -oP '\bGL_APIENTRY\s+\Kgl\w+(?=\s*\()' "$header" | sort -u)
[[ -n $es3 ]] || { echo "check-gles3: $header declares no entry points" >&2; exit 2; }

files=$(find "$sources" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
failed=0

# Desktop GL's headers declare what ES 3.0 lacks; none is included.
if [[ -n $files ]]; then
    desktop_includes=$(grep -nHE '#\s*include\s*[<"](GL/|GLES3/gl3[12]\.h|SDL_opengl(_glext)?\.h|glad/|epoxy/)' $files || true)
    if [[ -n $desktop_includes ]]; then
        echo "check-gles3: desktop OpenGL headers included:"
        echo "$desktop_includes" | sed 's/^/  /'
        failed=1
    fi
fi

# file:line:name of every entry point reached by name or by a call.
reached() {
    [[ -n $files ]] || return 0
    grep -nHoP 'X\(\s*PFNGL\w+PROC\s*,\s*\w+\s*,\s*\Kgl[A-Z]\w*' $files || true
    grep -nHoP '"\Kgl[A-Z]\w*(?=")' $files || true
    grep -nHoP '(?<![\w.>:"])gl[A-Z]\w*(?=\s*\()' $files || true
}
uses=$(reached | sort -u)
if [[ -n $build ]]; then
    while IFS= read -r library; do
        linked=$(nm -u "$library" 2>/dev/null | grep -oP '^\s*U \Kgl[A-Z]\w*$' | sort -u || true)
        for name in $linked; do uses+=$'\n'"$library:(linked):$name"; done
    done < <(find "$build/src" -name 'libheapfield_*.a' -o -name 'libmain.so' | sort)
fi

count=0
declare -A seen=()
while IFS= read -r use; do
    [[ -n $use ]] || continue
    name=${use##*:}
    if ! grep -qxF "$name" <<<"$es3"; then
        echo "check-gles3: $name is not an OpenGL ES 3.0 entry point (${use%:*})"
        failed=1
    fi
    if [[ -z ${seen[$name]:-} ]]; then
        seen[$name]=1
        count=$((count + 1))
    fi
done <<<"$uses"

if [[ $failed -ne 0 ]]; then
    echo "check-gles3: the game must use OpenGL ES 3.0's entry points only ($header)"
    exit 1
fi
echo "check-gles3: $count GL entry points, all OpenGL ES 3.0's"
