/*
 * Turns a vertex and a fragment source into a linked GL program. BuildProgram runs both through
 * Compile, links the results and hands the program to the caller, who then owns it. A failed
 * compile or link throws std::runtime_error with the GL's own log, fetched by InfoLog.
 */
#include "engine/render/internal/ShaderProgram.h"

#include <stdexcept>
#include <vector>

namespace Engine::Gl {
namespace {

// The info log of a shader or a program, through its pair of GL queries.
template <class GetIv, class GetLog>
std::string InfoLog(GetIv getIv, GetLog getLog, GLuint object) {
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so a log length of 0 still gives an empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    getLog(object, length, nullptr, log.data());
    return log.data();
}

GLuint Compile(const Functions& gl, GLenum kind, const std::string& versionLine, const char* body) {
    const GLuint shader = gl.CreateShader(kind);
    // The GL joins these in order, which puts the version line ahead of the body, as GLSL
    // requires.
    const char* sources[] = {versionLine.c_str(), body};
    gl.ShaderSource(shader, 2, sources, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        // The log goes with the shader, so it is read before the delete.
        const std::string log = InfoLog(gl.GetShaderiv, gl.GetShaderInfoLog, shader);
        gl.DeleteShader(shader);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const Functions& gl, const std::string& versionLine, const char* vertex, const char* fragment) {
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, versionLine, vertex);
    const GLuint fs = Compile(gl, GL_FRAGMENT_SHADER, versionLine, fragment);
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // Still attached, so the GL only marks them here and frees them with the program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        const std::string log = InfoLog(gl.GetProgramiv, gl.GetProgramInfoLog, program);
        gl.DeleteProgram(program);
        throw std::runtime_error("shader program does not link: " + log);
    }
    return program;
}

}  // namespace Engine::Gl
