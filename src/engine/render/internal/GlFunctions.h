/*
 * Gathers the GL calls of the renderer in one table of function pointers, filled at run time
 * instead of bound by the linker. A single macro list holds a row for each entry point: its
 * pointer type, from GLES3/gl3.h, a short member name and the GL symbol. Functions expands that
 * list into its members, and Load returns a table filled through the lookup it is given. Load has
 * to run before any GL call is made through the table. Canvas2D and FrameFences keep a reference
 * to the table rather than a copy, so it must outlive them.
 */
#pragma once

#include <GLES3/gl3.h>

#include <functional>

namespace Engine::Gl {

// Every GL entry point the renderer uses, loaded at start through the
// platform's loader (SDL). The same list serves OpenGL ES 3.0 and desktop
// OpenGL 3.3 core, whose shared subset it is.
#define HEAPFIELD_GL_FUNCTIONS(X)                                                         \
    X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                            \
    X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                                      \
    X(PFNGLCLEARPROC, Clear, glClear)                                                     \
    X(PFNGLENABLEPROC, Enable, glEnable)                                                  \
    X(PFNGLDISABLEPROC, Disable, glDisable)                                               \
    X(PFNGLBLENDFUNCPROC, BlendFunc, glBlendFunc)                                         \
    X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                                         \
    X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                                         \
    X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                            \
    X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                                         \
    X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                                \
    X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                                \
    X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                             \
    X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                                   \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)                    \
    X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                                \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                             \
    X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                                \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation, glBindAttribLocation)              \
    X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                                   \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                                \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)                 \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                             \
    X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                                      \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)              \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)                    \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv, glUniform4fv)                                      \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv, glUniform3fv)                                      \
    X(PFNGLUNIFORM2FVPROC, Uniform2fv, glUniform2fv)                                      \
    X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                                         \
    X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                                         \
    X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                                      \
    X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                                      \
    X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                                      \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                             \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                             \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)                       \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)                       \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)              \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer)           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray, glEnableVertexAttribArray) \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor)           \
    X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                                      \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced, glDrawArraysInstanced)           \
    X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                                   \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                                      \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                             \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)                          \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)                          \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                                   \
    X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                                      \
    X(PFNGLGETSTRINGPROC, GetString, glGetString)                                         \
    X(PFNGLGETERRORPROC, GetError, glGetError)                                            \
    X(PFNGLFINISHPROC, Finish, glFinish)                                                  \
    X(PFNGLFENCESYNCPROC, FenceSync, glFenceSync)                                         \
    X(PFNGLCLIENTWAITSYNCPROC, ClientWaitSync, glClientWaitSync)                          \
    X(PFNGLDELETESYNCPROC, DeleteSync, glDeleteSync)

// Members carry the GL name without its prefix, so gl.CreateShader(kind) reaches glCreateShader
// through the pointer. A default-made table holds nothing but nulls, and a call through a null
// pointer is undefined, so pass on a table that came from Load. The members are plain pointers:
// copying the struct copies addresses, and destroying it releases nothing in the GL. To use a
// further GL call, add a row to the list above; its member then appears here by itself, and a name
// used twice in the list does not compile.
struct Functions {
// Turns one row into one member and leaves the symbol unused, since a declaration has no need of
// it. The row (PFNGLFINISHPROC, Finish, glFinish) becomes PFNGLFINISHPROC Finish = nullptr; with
// the semicolon supplied here, because the list puts nothing between its rows.
#define HEAPFIELD_GL_DECLARE(type, name, symbol) type name = nullptr;
    // The list takes the helper macro by name and applies it to row after row, so this line
    // declares the whole table. The helper has to be defined by this point and is dropped right
    // after, which keeps it out of the files that include this header; the list itself stays
    // defined for other expansions.
    HEAPFIELD_GL_FUNCTIONS(HEAPFIELD_GL_DECLARE)
#undef HEAPFIELD_GL_DECLARE
};

// Loads every entry point with `lookup`; throws std::runtime_error naming
// the first one missing.
Functions Load(const std::function<void*(const char*)>& lookup);

}  // namespace Engine::Gl
