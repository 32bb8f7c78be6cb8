#!/usr/bin/env bash
# scripts/check-gles3.sh against small source folders, each with one way a
# desktop-only GL entry point could slip in, and ones it must let pass.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
check="$root/scripts/check-gles3.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME EXIT_CODE TEXT_EXPECTED SOURCE_TEXT
expect() {
    local name=$1 code=$2 text=$3 source=$4
    mkdir -p "$work/$name"
    printf '%s\n' "$source" >"$work/$name/Renderer.cpp"
    local output status
    output=$("$check" "$work/$name" 2>&1)
    status=$?
    if [[ $status -ne $code ]]; then
        echo "FAIL $name: exit $status, not $code: $output"
        failures=$((failures + 1))
    elif [[ $output != *"$text"* ]]; then
        echo "FAIL $name: no \"$text\" in: $output"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

expect es3-list-and-lookup 0 "3 GL entry points, all OpenGL ES 3.0's" \
'#define LIST(X) X(PFNGLVIEWPORTPROC, Viewport, glViewport) \
    X(PFNGLCLEARPROC, Clear, glClear)
auto getString = lookup("glGetString");'
expect desktop-in-the-list 1 "glPolygonMode is not an OpenGL ES 3.0 entry point ($work/desktop-in-the-list/Renderer.cpp:2)" \
'#define LIST(X) X(PFNGLVIEWPORTPROC, Viewport, glViewport) \
    X(PFNGLPOLYGONMODEPROC, PolygonMode, glPolygonMode)'
expect es31-loaded-by-name 1 "glDispatchCompute is not an OpenGL ES 3.0 entry point" \
'void* dispatch = SDL_GL_GetProcAddress("glDispatchCompute");'
expect desktop-called-directly 1 "glDrawBuffer is not an OpenGL ES 3.0 entry point" \
'void Draw() { glDrawBuffer(GL_BACK); }'
expect desktop-header 1 "desktop OpenGL headers included" \
'#include <GL/gl.h>'
expect sdl-desktop-header 1 "desktop OpenGL headers included" \
'#include "SDL_opengl.h"'
expect members-and-maths-pass 0 "0 GL entry points" \
'void Draw(const Gl::Functions& gl) { gl.PolygonMode(1, 2); auto v = glm::vec3(1.0f); p->glFinish(); }'

if "$check" "$root/src" >/dev/null; then
    echo "ok   the game's own sources"
else
    echo "FAIL the game's own sources"
    failures=$((failures + 1))
fi
[[ $failures -eq 0 ]]
