#pragma once

#include <string>

#include "engine/render/internal/GlFunctions.h"

namespace Engine::Gl {

// Compiles and links a program from two sources behind `versionLine`;
// throws std::runtime_error with the GL's log.
GLuint BuildProgram(const Functions& gl, const std::string& versionLine, const char* vertex, const char* fragment);

}  // namespace Engine::Gl
