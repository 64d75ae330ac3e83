/*
 * Draws a picture over a background colour into a view's layer and presents it. Present and
 * PresentPicture each fill a Frame for PresentFrame, which takes storage from the layer, clears
 * it, uploads the image if needed, draws the visible part and shows the result. The renderbuffer,
 * texture and program are made at first use and kept until the destructor, so the context must
 * outlive the object. GL state such as blending and the viewport is left changed, and a caller
 * that caches it must drop its cache.
 */
#include "Classes/Zelvo/SplashDrawingGLES.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "Classes/UI/LaunchImage.h"
#include "Classes/Zelvo/CopyBlitGLES.h"
#include "Classes/Zelvo/GlesHelper.h"
#include "Platform/GLES/Context.h"
#include "Platform/GLES/DrawableLayer.h"

namespace splashdrawing_detail
{
// The quad's corners turn on the screen; the image's top row is at the top of the turned view.
// u_Part is the part of the image drawn: its first corner and its size, in texture coordinates.
const char* const kSplashVertexShader =
    "attribute vec2 a_Position;\n"
    "uniform vec2 u_Turn;\n"
    "uniform vec4 u_Part;\n"
    "varying vec2 v_UV;\n"
    "void main() {\n"
    "  v_UV = u_Part.xy + vec2(a_Position.x * 0.5 + 0.5, 0.5 - a_Position.y * 0.5) * u_Part.zw;\n"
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
    // The remainder of a negative number is negative in C++, so 4 is added: -1 becomes 3. One turn
    // gives (0, 1), which moves the top left corner (-1, 1) to (1, 1), the top right.
    const int turn = ((quarterTurns % 4) + 4) % 4;
    c = kCos[turn];
    s = kSin[turn];
}
// The whole pixels of a placed edge, inside the view.
int EdgeInView(double edge, int size)
{
    // In a view 500 pixels high, -250 becomes 0, 99.6 becomes 100 and 750 becomes 500.
    return static_cast<int>(std::clamp(std::lround(edge), 0L, static_cast<long>(size)));
}
}  // namespace splashdrawing_detail

using namespace splashdrawing_detail;

// What one call draws. It points at the caller's image and placement, so it must not be kept after
// the call.
struct SplashDrawingGLES::Frame
{
    const LaunchImage* image = nullptr;
    bool imageChanged = false;
    int quarterTurns = 0;
    // Null: the whole view, over black.
    const SplashPicturePlacement* placement = nullptr;
    bool drawMark = false;
    int markX = 0;
    int markY = 0;
};

SplashDrawingGLES::~SplashDrawingGLES()
{
    if (m_Context == nullptr || (m_Renderbuffer == 0 && m_Texture == 0 && m_Program == 0))
        return;
    CurrentContextGuard guard(m_Context);
    // Another renderbuffer may have taken the layer's storage since, and then it must be left
    // alone. The layer is held by plain pointer and has to be alive here.
    if (m_Layer != nullptr && m_Layer->HoldsStorage(m_Context->GetSharegroup().get(), m_Renderbuffer))
    {
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        m_Context->RenderbufferStorageFromDrawable(GL_RENDERBUFFER, nullptr);
    }
    // GL ignores the name 0, so objects that were not made need no test.
    glDeleteRenderbuffers(1, &m_Renderbuffer);
    glDeleteTextures(1, &m_Texture);
    glDeleteProgram(m_Program);
}

bool SplashDrawingGLES::Present(gles::DrawableLayer& layer, const LaunchImage* image, bool imageChanged,
                                int quarterTurns, bool drawMark, int markX, int markY)
{
    Frame frame;
    frame.image = image;
    frame.imageChanged = imageChanged;
    frame.quarterTurns = quarterTurns;
    frame.drawMark = drawMark;
    frame.markX = markX;
    frame.markY = markY;
    return PresentFrame(layer, frame);
}

bool SplashDrawingGLES::PresentPicture(gles::DrawableLayer& layer, const LaunchImage& image, bool imageChanged,
                                       const SplashPicturePlacement& placement)
{
    Frame frame;
    frame.image = &image;
    frame.imageChanged = imageChanged;
    frame.placement = &placement;
    return PresentFrame(layer, frame);
}

bool SplashDrawingGLES::PresentFrame(gles::DrawableLayer& layer, const Frame& frame)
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
    // Noted only once the layer has given storage, since the destructor uses it to detach that
    // storage.
    m_Layer = &layer;
    const int width = layer.GetDrawableWidth();
    const int height = layer.GetDrawableHeight();
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    SplashPicturePlacement whole;
    whole.width = width;
    whole.height = height;
    const SplashPicturePlacement& placement = frame.placement != nullptr ? *frame.placement : whole;
    // The colour is laid over black and the result is opaque: red 1.0 with alpha 0.5 clears to red
    // 0.5.
    const float alpha = std::clamp(placement.background[3], 0.0f, 1.0f);
    glClearColor(placement.background[0] * alpha, placement.background[1] * alpha, placement.background[2] * alpha,
                 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Without an image the background alone is presented. The same happens when DrawImage finds
    // nothing to draw, as its result does not stop the frame.
    if (frame.image != nullptr && !frame.image->rgba.empty())
    {
        UploadImage(*frame.image, frame.imageChanged);
        DrawImage(frame.quarterTurns, placement, width, height);
    }
    if (frame.drawMark)
    {
        // A sixteenth of the view's shorter side, but at least 4 pixels: 48 in a 1024x768 view.
        const int side = std::max(4, std::min(width, height) / 16);
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom and the mark from the top. With height 768, markY 100 and
        // side 48 the square starts at row 644. A clear kept inside the scissor fills it without a
        // shader.
        glScissor(frame.markX - side / 2, height - frame.markY - side / 2, side, side);
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    // Presenting shows the renderbuffer that is bound.
    glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    const bool presented = m_Context->PresentRenderbuffer(GL_RENDERBUFFER);
    CheckGLESError("Classes/Zelvo/SplashDrawingGLES", __LINE__);
    return presented;
}

void SplashDrawingGLES::UploadImage(const LaunchImage& image, bool imageChanged)
{
    // A missing texture is filled even if the caller reports no change.
    if (m_Texture != 0 && !imageChanged)
        return;
    if (m_Texture == 0)
        glGenTextures(1, &m_Texture);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // OpenGL ES 2 samples textures whose sides are not powers of two only without mipmaps and with
    // clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool SplashDrawingGLES::DrawImage(int quarterTurns, const SplashPicturePlacement& placement, int width, int height)
{
    static const GLfloat kQuad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    // Written as a negated test so that a NaN size is refused too.
    if (!(placement.width > 0.0) || !(placement.height > 0.0))
        return false;
    // Only the part inside the view is drawn, so a picture larger than the view needs no larger
    // viewport than the view's.
    const int left = EdgeInView(placement.x, width);
    const int right = EdgeInView(placement.x + placement.width, width);
    const int top = EdgeInView(placement.y, height);
    const int bottom = EdgeInView(placement.y + placement.height, height);
    // The picture lies wholly outside the view or rounds to no pixels.
    if (right <= left || bottom <= top)
        return false;
    if (m_Program == 0)
        m_Program = MakeProgramGLES(kSplashVertexShader, kSplashFragmentShader);
    // A failed program stays 0, so the next call tries to make it again.
    if (m_Program == 0)
        return false;
    float c = 1.0f;
    float s = 0.0f;
    TurnVector(quarterTurns, c, s);
    glUseProgram(m_Program);
    glUniform1i(glGetUniformLocation(m_Program, "u_Texture"), 0);
    glUniform2f(glGetUniformLocation(m_Program, "u_Turn"), c, s);
    // Texture coordinates of the visible part. A 1000x1000 picture at y -250 in a 1000x500 view
    // has top 0 and bottom 500, so the part starts at 250/1000 = 0.25 and is 0.5 high: the middle
    // half.
    glUniform4f(glGetUniformLocation(m_Program, "u_Part"), float((left - placement.x) / placement.width),
                float((top - placement.y) / placement.height), float((right - left) / placement.width),
                float((bottom - top) / placement.height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Texture);
    // The context may carry state from other drawing that would blend, cull or mask the quad, so
    // each is set here.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The viewport covers just the visible part, again counted from the bottom: an edge at 400 in
    // a view 500 high gives row 100.
    glViewport(left, height - bottom, right - left, bottom - top);
    // With no buffer bound, GL reads kQuad as an address in memory. Otherwise it would take it for
    // an offset into the buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    glUseProgram(0);
    return true;
}
