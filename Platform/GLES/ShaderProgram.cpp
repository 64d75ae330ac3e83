/*
 * Turns two shader sources into a linked program, or into 0 and a message. BuildShaderProgram
 * compiles the vertex stage, then the fragment stage, then links; the first failure skips the
 * steps after it, so error describes that one alone. A context must be current throughout.
 */
#include "Platform/GLES/ShaderProgram.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace gles
{
namespace shaderprogram_detail
{
// A shader's or a program's log, through its pair of queries.
std::string InfoLog(GLuint object, void (*lengthOf)(GLuint, GLenum, GLint*),
                    void (*logOf)(GLuint, GLsizei, GLsizei*, GLchar*))
{
    // The length counts the terminating null and is 0 without a log; at least one byte is
    // allocated either way.
    GLint length = 0;
    lengthOf(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(size_t(std::max(length, 1)), '\0');
    GLsizei written = 0;
    logOf(object, GLsizei(log.size()), &written, log.data());
    // The written count leaves the null out: for the log "abc" length is 4 and written is 3, so
    // the string ends at its text.
    log.resize(size_t(std::max(written, 0)));
    return log;
}

GLuint CompileStage(GLenum stage, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    error = std::string(stage == GL_VERTEX_SHADER ? "the vertex" : "the fragment") +
            " stage does not compile: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(shader);
    return 0;
}
}  // namespace shaderprogram_detail

using namespace shaderprogram_detail;

std::uint32_t BuildShaderProgram(const char* vertexSource, const char* fragmentSource,
                                 const std::vector<AttributeLocation>& attributes, std::string& error)
{
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, error);
    // After a vertex failure the fragment stage is not compiled, which keeps the vertex message in
    // error.
    const GLuint fragment = vertex == 0 ? 0 : CompileStage(GL_FRAGMENT_SHADER, fragmentSource, error);
    GLuint program = 0;
    if (fragment != 0)
    {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Bindings take effect at the next link, so they must come before it.
        for (const AttributeLocation& attribute : attributes)
            glBindAttribLocation(program, attribute.index, attribute.name);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE)
        {
            error = "the program does not link: " + InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Attached stages go with the program; glDeleteShader(0) does nothing.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}
}  // namespace gles
