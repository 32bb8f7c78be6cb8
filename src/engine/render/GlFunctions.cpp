/*
 * Fills a table of OpenGL entry points by asking `lookup` for each symbol of the function list;
 * the first null answer throws, so a table that is returned has no gaps.
 */
#include "engine/render/internal/GlFunctions.h"

#include <stdexcept>
#include <string>

namespace Engine::Gl {

Functions Load(const std::function<void*(const char*)>& lookup) {
    Functions gl;
#define HEAPFIELD_GL_LOAD(type, name, symbol)                                              \
    gl.name = reinterpret_cast<type>(lookup(#symbol));                                     \
    if (gl.name == nullptr) throw std::runtime_error("OpenGL entry point " #symbol " is missing");
    HEAPFIELD_GL_FUNCTIONS(HEAPFIELD_GL_LOAD)
#undef HEAPFIELD_GL_LOAD
    return gl;
}

}  // namespace Engine::Gl
