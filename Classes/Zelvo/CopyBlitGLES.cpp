/*
 * Builds small shader programs and draws a textured quad over the viewport with one. Each program
 * gets its position at attribute 0, which lets the draw feed the quad through array 0 without
 * looking up a location. The calls work on the current context, so one has to be current.
 */
#include "Classes/Zelvo/CopyBlitGLES.h"

#include <GLES2/gl2.h>

#include <string>

#include "Platform/GLES/ShaderProgram.h"

namespace
{
// Texture coordinates come from the position: -1 * 0.5 + 0.5 is 0 and 1 * 0.5 + 0.5 is 1.
const char* const kVertexShader =
    "attribute vec2 a_Position;\n"
    "varying vec2 v_UV;\n"
    "void main() { v_UV = a_Position * 0.5 + 0.5; gl_Position = vec4(a_Position, 0.0, 1.0); }\n";
const char* const kFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D u_Texture;\n"
    "varying vec2 v_UV;\n"
    "void main() { gl_FragColor = texture2D(u_Texture, v_UV); }\n";
}  // namespace

uint32_t MakeCopyBlitProgramGLES() { return MakeProgramGLES(kVertexShader, kFragmentShader); }

uint32_t MakeProgramGLES(const char* vertexShader, const char* fragmentShader)
{
    std::string error;
    return gles::BuildShaderProgram(vertexShader, fragmentShader, {{0, "a_Position"}}, error);
}

void DeleteCopyBlitProgramGLES(uint32_t program) { glDeleteProgram(program); }

void UseOnlyClientArrayZeroGLES()
{
    // With a buffer bound, glVertexAttribPointer would read kQuad's address as an offset into that
    // buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint attribute = 1; attribute < attributes; ++attribute)
        glDisableVertexAttribArray(static_cast<GLuint>(attribute));
    glEnableVertexAttribArray(0);
}

void DrawCopyBlitGLES(uint32_t program, uint32_t texture, int width, int height)
{
    static const GLfloat kQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    // Must precede glUniform1i, which writes to the program in use.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_Texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    // State left by earlier draws could blend, reject, clip or mask parts of the copy.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);
    UseOnlyClientArrayZeroGLES();
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
}
