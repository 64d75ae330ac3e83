#include "Classes/Zelvo/SplashDrawingGLES.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "Classes/UI/LaunchImage.h"
#include "Classes/Zelvo/CopyBlitGLES.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"

namespace splashdrawing_detail
{
// The quad's corners turn on the screen; the image's top row is at the top of the turned view.
const char* const kSplashVertexShader =
    "attribute vec2 a_Position;\n"
    "uniform vec2 u_Turn;\n"
    "varying vec2 v_UV;\n"
    "void main() {\n"
    "  v_UV = vec2(a_Position.x * 0.5 + 0.5, 0.5 - a_Position.y * 0.5);\n"
    "  vec2 p = vec2(a_Position.x * u_Turn.x + a_Position.y * u_Turn.y,\n"
    "                -a_Position.x * u_Turn.y + a_Position.y * u_Turn.x);\n"
    "  gl_Position = vec4(p, 0.0, 1.0);\n"
    "}\n";
const char* const kSplashFragmentShader =
    "precision mediump float;\n"
    "uniform sampler2D u_Texture;\n"
    "varying vec2 v_UV;\n"
    "void main() { gl_FragColor = texture2D(u_Texture, v_UV); }\n";

// (cos, sin) of the turn, clockwise on the screen.
void TurnVector(int quarterTurns, float& c, float& s)
{
    static const float kCos[] = {1.0f, 0.0f, -1.0f, 0.0f};
    static const float kSin[] = {0.0f, 1.0f, 0.0f, -1.0f};
    const int turn = ((quarterTurns % 4) + 4) % 4;
    c = kCos[turn];
    s = kSin[turn];
}
}  // namespace splashdrawing_detail

using namespace splashdrawing_detail;

SplashDrawingGLES::~SplashDrawingGLES()
{
    if (m_Context == nullptr || (m_Renderbuffer == 0 && m_Texture == 0 && m_Program == 0))
        return;
    CurrentContextGuard guard(m_Context);
    if (m_Layer != nullptr && m_Layer->HoldsStorage(m_Context->GetSharegroup().get(), m_Renderbuffer))
    {
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        m_Context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr);
    }
    glDeleteRenderbuffers(1, &m_Renderbuffer);
    glDeleteTextures(1, &m_Texture);
    glDeleteProgram(m_Program);
}

bool SplashDrawingGLES::Present(gles::DrawableLayer& layer, const LaunchImage* image, bool imageChanged,
                                int quarterTurns, bool drawMark, int markX, int markY)
{
    if (m_Context == nullptr)
        return false;
    CurrentContextGuard guard(m_Context);
    if (m_Renderbuffer == 0)
        glGenRenderbuffers(1, &m_Renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    // Again each time, so the storage follows the view's size.
    if (!m_Context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, &layer))
        return false;
    m_Layer = &layer;
    const int width = layer.GetDrawableWidth();
    const int height = layer.GetDrawableHeight();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (image != nullptr && !image->rgba.empty())
    {
        if (m_Texture == 0 || imageChanged)
        {
            if (m_Texture == 0)
                glGenTextures(1, &m_Texture);
            glBindTexture(GL_TEXTURE_2D, m_Texture);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image->rgba.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        DrawImage(quarterTurns, width, height);
    }
    if (drawMark)
    {
        const int side = std::max(4, std::min(width, height) / 16);
        glEnable(GL_SCISSOR_TEST);
        glScissor(markX - side / 2, height - markY - side / 2, side, side);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    const bool presented = m_Context->PresentRenderbuffer(GL_RENDERBUFFER);
    CheckGLESError("Classes/Zelvo/SplashDrawingGLES", __LINE__);
    return presented;
}

void SplashDrawingGLES::DrawImage(int quarterTurns, int width, int height)
{
    static const GLfloat kQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    if (m_Program == 0)
        m_Program = MakeProgramGLES(kSplashVertexShader, kSplashFragmentShader);
    if (m_Program == 0)
        return;
    float c = 1.0f;
    float s = 0.0f;
    TurnVector(quarterTurns, c, s);
    glUseProgram(m_Program);
    glUniform1i(glGetUniformLocation(m_Program, "u_Texture"), 0);
    glUniform2f(glGetUniformLocation(m_Program, "u_Turn"), c, s);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, width, height);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
}
