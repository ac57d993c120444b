/*
 * Declares one function pointer for each OpenGL call in a single list, and the functions that fill
 * and clear them. The list is a macro that takes another macro, so declaring, defining, fetching
 * and clearing all walk the same rows and cannot drift apart. The order of use is fixed: make a
 * context current, call Load, and go on only if it returns true. After that the pointers are
 * called like ordinary functions, as in gl::Clear(mask). Unload sets them back to null, and a new
 * context needs a new Load.
 */
#pragma once
// The OpenGL entry points the renderer uses, fetched from the driver through SDL once a
// context exists. Nothing links against libGL directly, so a headless run never touches it.
#include <SDL2/SDL_opengl.h>

namespace engine::gl {

// Each row gives the return type, the name without its "gl" prefix, and the parameter types. The
// types stay in their own parentheses so that the commas between them do not split the row into
// more macro arguments. To use another OpenGL function, add a row here; Gl.cpp picks it up without
// a change. Every row is required, though: Load fails when the driver lacks even one, so a row for
// an optional feature would stop the renderer on drivers without it. Order matters only for which
// missing name is reported first. Every row but the last ends in a backslash.
#define LS_GL_FUNCTIONS(X)                                                                  \
    X(void, Viewport, (GLint, GLint, GLsizei, GLsizei))                                     \
    X(void, Scissor, (GLint, GLint, GLsizei, GLsizei))                                      \
    X(void, ClearColor, (GLfloat, GLfloat, GLfloat, GLfloat))                               \
    X(void, ClearDepthf, (GLfloat))                                                         \
    X(void, Clear, (GLbitfield))                                                            \
    X(void, Enable, (GLenum))                                                               \
    X(void, Disable, (GLenum))                                                              \
    X(void, BlendFunc, (GLenum, GLenum))                                                    \
    X(void, DepthMask, (GLboolean))                                                         \
    X(void, DepthFunc, (GLenum))                                                            \
    X(void, CullFace, (GLenum))                                                             \
    X(void, FrontFace, (GLenum))                                                            \
    X(GLenum, GetError, ())                                                                 \
    X(const GLubyte*, GetString, (GLenum))                                                  \
    X(void, PixelStorei, (GLenum, GLint))                                                   \
    X(void, ReadPixels, (GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*))            \
    X(void, GenTextures, (GLsizei, GLuint*))                                                \
    X(void, DeleteTextures, (GLsizei, const GLuint*))                                       \
    X(void, BindTexture, (GLenum, GLuint))                                                  \
    X(void, ActiveTexture, (GLenum))                                                        \
    X(void, TexImage2D, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    X(void, TexParameteri, (GLenum, GLenum, GLint))                                         \
    X(void, GenBuffers, (GLsizei, GLuint*))                                                 \
    X(void, DeleteBuffers, (GLsizei, const GLuint*))                                        \
    X(void, BindBuffer, (GLenum, GLuint))                                                   \
    X(void, BufferData, (GLenum, GLsizeiptr, const void*, GLenum))                          \
    X(void, BufferSubData, (GLenum, GLintptr, GLsizeiptr, const void*))                     \
    X(void, GenVertexArrays, (GLsizei, GLuint*))                                            \
    X(void, DeleteVertexArrays, (GLsizei, const GLuint*))                                   \
    X(void, BindVertexArray, (GLuint))                                                      \
    X(void, EnableVertexAttribArray, (GLuint))                                              \
    X(void, VertexAttribPointer, (GLuint, GLint, GLenum, GLboolean, GLsizei, const void*))  \
    X(void, VertexAttribDivisor, (GLuint, GLuint))                                          \
    X(void, DrawArrays, (GLenum, GLint, GLsizei))                                           \
    X(void, DrawElements, (GLenum, GLsizei, GLenum, const void*))                           \
    X(void, DrawElementsInstanced, (GLenum, GLsizei, GLenum, const void*, GLsizei))         \
    X(GLuint, CreateShader, (GLenum))                                                       \
    X(void, DeleteShader, (GLuint))                                                         \
    X(void, ShaderSource, (GLuint, GLsizei, const GLchar* const*, const GLint*))           \
    X(void, CompileShader, (GLuint))                                                        \
    X(void, GetShaderiv, (GLuint, GLenum, GLint*))                                          \
    X(void, GetShaderInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                         \
    X(GLuint, CreateProgram, ())                                                            \
    X(void, DeleteProgram, (GLuint))                                                        \
    X(void, AttachShader, (GLuint, GLuint))                                                 \
    X(void, BindAttribLocation, (GLuint, GLuint, const GLchar*))                            \
    X(void, LinkProgram, (GLuint))                                                          \
    X(void, GetProgramiv, (GLuint, GLenum, GLint*))                                         \
    X(void, GetProgramInfoLog, (GLuint, GLsizei, GLsizei*, GLchar*))                        \
    X(void, UseProgram, (GLuint))                                                           \
    X(GLint, GetUniformLocation, (GLuint, const GLchar*))                                   \
    X(void, Uniform1i, (GLint, GLint))                                                      \
    X(void, Uniform1f, (GLint, GLfloat))                                                    \
    X(void, Uniform2f, (GLint, GLfloat, GLfloat))                                           \
    X(void, Uniform3f, (GLint, GLfloat, GLfloat, GLfloat))                                  \
    X(void, Uniform4f, (GLint, GLfloat, GLfloat, GLfloat, GLfloat))                         \
    X(void, Uniform3fv, (GLint, GLsizei, const GLfloat*))                                   \
    X(void, UniformMatrix3fv, (GLint, GLsizei, GLboolean, const GLfloat*))                  \
    X(void, UniformMatrix4fv, (GLint, GLsizei, GLboolean, const GLfloat*))                  \
    X(void, GenFramebuffers, (GLsizei, GLuint*))                                            \
    X(void, DeleteFramebuffers, (GLsizei, const GLuint*))                                   \
    X(void, BindFramebuffer, (GLenum, GLuint))                                              \
    X(void, FramebufferTexture2D, (GLenum, GLenum, GLenum, GLuint, GLint))                  \
    X(void, FramebufferRenderbuffer, (GLenum, GLenum, GLenum, GLuint))                      \
    X(GLenum, CheckFramebufferStatus, (GLenum))                                             \
    X(void, BlitFramebuffer, (GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum)) \
    X(void, ReadBuffer, (GLenum))                                                           \
    X(void, GenRenderbuffers, (GLsizei, GLuint*))                                           \
    X(void, DeleteRenderbuffers, (GLsizei, const GLuint*))                                  \
    X(void, BindRenderbuffer, (GLenum, GLuint))                                             \
    X(void, RenderbufferStorage, (GLenum, GLenum, GLsizei, GLsizei))

// Turns the row for Clear into: extern void(APIENTRY* Clear) (GLbitfield); The extern is needed
// because this header can be included in many source files: without it each of them would define
// the pointer, and the program would not link. The one definition is made from the same list in
// Gl.cpp. APIENTRY is the calling convention of the driver's functions, which differs from the
// default on 32-bit Windows, so it has to be part of the pointer type.
#define LS_GL_DECLARE(ret, name, args) extern ret(APIENTRY* name) args;
// The pointers start as null, and calling one before a successful Load is a call through null.
// Living in this namespace without the prefix, they do not collide with the gl functions that
// SDL's header declares.
LS_GL_FUNCTIONS(LS_GL_DECLARE)
#undef LS_GL_DECLARE

// Fetches every entry point from the current context. On failure `missing` names the first
// one the driver does not have.
bool Load(const char** missing);
// True only between a Load that succeeded and the next Unload or failed Load. A failed Load can
// leave the pointers before the missing one filled, so test this and not a single pointer. Code
// that keeps GPU ids can store Generation() beside them and compare later: a different number
// means the ids belong to an earlier context and must be made again, not deleted.
bool Loaded();
void Unload();
// Counts the contexts loaded so far: GPU objects made under an older one are gone.
unsigned Generation();

}  // namespace engine::gl
