/*
 * Keeps a copy of a framebuffer's colour in a texture and draws it back later. Save fills the
 * texture, by a blit where the context has ES 3 functions and by a texture copy elsewhere; Restore
 * draws it, at the saved size only. Both work on objects of the current GL context.
 */
#include "Classes/UI/ViewBackdropGLES.h"

#include <GLES2/gl2.h>
#include <GLES3/gl3.h>

#include "Classes/Zelvo/CopyBlitGLES.h"
#include "Platform/GLES/Context.h"

void ViewBackdropGLES::Save(uint32_t framebuffer, int width, int height)
{
    // Set again only at the end, so a save that returns early leaves Restore nothing to draw.
    m_Saved = false;
    if (width <= 0 || height <= 0)
        return;
    if (m_Texture == 0 || width != m_Width || height != m_Height)
    {
        if (m_Texture == 0)
            glGenTextures(1, &m_Texture);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // There are no mipmaps, so the default minifying filter would leave the texture
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_Width = width;
        m_Height = height;
    }
    // A scissor would cut the blit to its rectangle; the test stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    gles::Context* context = gles::Context::GetCurrent();
    if (context != nullptr && context->HasES3Functions())
    {
        // A blit also resolves a multisampled frame.
        if (m_Framebuffer == 0)
            glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    else
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glBindTexture(GL_TEXTURE_2D, m_Texture);
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    }
    // Puts both the draw and the read binding back on the caller's framebuffer after the blit.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    m_Saved = true;
}

bool ViewBackdropGLES::Restore(uint32_t framebuffer, int width, int height)
{
    if (!m_Saved || width != m_Width || height != m_Height)
        return false;
    if (m_Program == 0)
        m_Program = MakeCopyBlitProgramGLES();
    if (m_Program == 0)
        return false;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    DrawCopyBlitGLES(m_Program, m_Texture, width, height);
    return true;
}

void ViewBackdropGLES::Release()
{
    if (m_Texture != 0)
        glDeleteTextures(1, &m_Texture);
    if (m_Framebuffer != 0)
        glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_Program != 0)
        DeleteCopyBlitProgramGLES(m_Program);
    // With the names at 0 the next Save builds the texture anew, even at the same size.
    m_Texture = m_Framebuffer = m_Program = 0;
    m_Saved = false;
}
