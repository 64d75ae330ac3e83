/*
 * Gives a renderbuffer storage of the layer's pixel size, then presents it by a blit to an X11
 * window, a read-back into memory, or both. AttachStorage records the sharegroup, name and size
 * that FindLayerWithStorage and Present later rely on, so it has to succeed before a present can.
 * Present saves the caller's GL state, changes it, draws and restores it before the observer is
 * called. The window surface is made when first needed and replaced when the native window
 * changes.
 */
#include "Platform/GLES/DrawableLayer.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "Platform/GLES/Context.h"
#include "Platform/GLES/EGLConnection.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"

namespace gles
{
namespace
{
std::vector<DrawableLayer*>& AllLayers()
{
    static std::vector<DrawableLayer*> layers;
    return layers;
}

GLint GetInteger(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The GL state a present touches, put back as the caller had it.
class SavedPresentState
{
public:
    // Reads the state at construction, so the object must be made before Neutralise or any
    // binding. The ES 3 names are asked for only where GL knows them, as an unknown name would
    // leave a GL error behind for the caller.
    explicit SavedPresentState(bool es3) : m_ES3(es3)
    {
        m_Renderbuffer = GetInteger(GL_RENDERBUFFER_BINDING);
        m_Scissor = glIsEnabled(GL_SCISSOR_TEST);
        m_PackAlignment = GetInteger(GL_PACK_ALIGNMENT);
        if (m_ES3)
        {
            m_DrawFramebuffer = GetInteger(GL_DRAW_FRAMEBUFFER_BINDING);
            m_ReadFramebuffer = GetInteger(GL_READ_FRAMEBUFFER_BINDING);
            m_RasterizerDiscard = glIsEnabled(GL_RASTERIZER_DISCARD);
            m_PackBuffer = GetInteger(GL_PIXEL_PACK_BUFFER_BINDING);
            m_PackRowLength = GetInteger(GL_PACK_ROW_LENGTH);
            m_PackSkipRows = GetInteger(GL_PACK_SKIP_ROWS);
            m_PackSkipPixels = GetInteger(GL_PACK_SKIP_PIXELS);
        }
        else
            m_DrawFramebuffer = GetInteger(GL_FRAMEBUFFER_BINDING);
    }

    // Needs the same context current as at construction; a present may change the surface but not
    // the context.
    void Restore() const
    {
        if (m_ES3)
        {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_DrawFramebuffer);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, m_ReadFramebuffer);
            Enable(GL_RASTERIZER_DISCARD, m_RasterizerDiscard);
            glBindBuffer(GL_PIXEL_PACK_BUFFER, m_PackBuffer);
            glPixelStorei(GL_PACK_ROW_LENGTH, m_PackRowLength);
            glPixelStorei(GL_PACK_SKIP_ROWS, m_PackSkipRows);
            glPixelStorei(GL_PACK_SKIP_PIXELS, m_PackSkipPixels);
        }
        else
            glBindFramebuffer(GL_FRAMEBUFFER, m_DrawFramebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        Enable(GL_SCISSOR_TEST, m_Scissor);
        glPixelStorei(GL_PACK_ALIGNMENT, m_PackAlignment);
    }

    // Blits and read-backs must not be clipped, discarded or offset.
    void Neutralise() const
    {
        glDisable(GL_SCISSOR_TEST);
        // RGBA rows are a multiple of four bytes long, so an alignment of 4 adds no padding. With
        // a caller's 8, a row of 3 pixels would grow from 12 to 16 bytes and overrun the buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        if (!m_ES3)
            return;
        glDisable(GL_RASTERIZER_DISCARD);
        // While a pack buffer is bound, glReadPixels takes its pointer as an offset into that
        // buffer instead of an address in memory.
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    }

private:
    static void Enable(GLenum capability, GLboolean enabled)
    {
        if (enabled)
            glEnable(capability);
        else
            glDisable(capability);
    }

    bool m_ES3;
    GLint m_Renderbuffer = 0;
    GLint m_DrawFramebuffer = 0;
    GLint m_ReadFramebuffer = 0;
    GLboolean m_Scissor = GL_FALSE;
    GLboolean m_RasterizerDiscard = GL_FALSE;
    GLint m_PackAlignment = 4;
    GLint m_PackBuffer = 0;
    GLint m_PackRowLength = 0;
    GLint m_PackSkipRows = 0;
    GLint m_PackSkipPixels = 0;
};
}  // namespace

DrawableLayer* FindLayerWithStorage(const Sharegroup* sharegroup, unsigned renderbuffer)
{
    // Zero is GL's name for no renderbuffer, and also what a detached layer records, so it must
    // not match.
    if (renderbuffer == 0)
        return nullptr;
    for (DrawableLayer* layer : AllLayers())
        if (layer->HoldsStorage(sharegroup, renderbuffer))
            return layer;
    return nullptr;
}

DrawableLayer::DrawableLayer(uikit::View& view) : uikit::Layer(view) { AllLayers().push_back(this); }

DrawableLayer::~DrawableLayer()
{
    std::vector<DrawableLayer*>& layers = AllLayers();
    layers.erase(std::remove(layers.begin(), layers.end(), this), layers.end());
    if (m_WindowSurface != nullptr)
    {
        // Contexts let go of the surface before EGL destroys it.
        Context::ForgetSurface(m_WindowSurface);
        eglDestroySurface(GetEGLConnection().display, static_cast<EGLSurface>(m_WindowSurface));
    }
}

std::unique_ptr<uikit::Layer> DrawableLayer::Make(uikit::View& view) { return std::make_unique<DrawableLayer>(view); }

int DrawableLayer::GetDrawableWidth() const
{
    // The cast drops any fraction: 187.5 points at scale 3 make 562.5, hence 562 pixels.
    return static_cast<int>(GetBoundsSize().width * GetContentsScale());
}

int DrawableLayer::GetDrawableHeight() const
{
    return static_cast<int>(GetBoundsSize().height * GetContentsScale());
}

// Expects the renderbuffer to be bound already, since the GL calls act on the binding and the name
// is just recorded.
bool DrawableLayer::AttachStorage(Context& context, unsigned renderbuffer)
{
    const int width = GetDrawableWidth();
    const int height = GetDrawableHeight();
    // Dropped before the size check, so a layer without area ends up with no storage and its
    // presents return false.
    DetachStorage();
    if (width <= 0 || height <= 0)
        return false;
    const GLenum format = m_ColorFormat == kColorFormatRGBA8 ? GL_RGBA8 : GL_RGB565;
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    GLint madeWidth = 0;
    GLint madeHeight = 0;
    // glRenderbufferStorage returns no result, so the size GL reports is compared with the one
    // asked for.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &madeWidth);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &madeHeight);
    if (madeWidth != width || madeHeight != height)
        return false;
    m_StorageSharegroup = context.GetSharegroup().get();
    m_StorageRenderbuffer = renderbuffer;
    m_StorageWidth = width;
    m_StorageHeight = height;
    return true;
}

void DrawableLayer::DetachStorage()
{
    m_StorageSharegroup = nullptr;
    m_StorageRenderbuffer = 0;
    m_StorageWidth = 0;
    m_StorageHeight = 0;
}

// Returns the surface to present on, or null, which sends Present to the read-back. A failed
// creation records nothing, so the next present tries again.
void* DrawableLayer::WindowSurface()
{
    EGLConnection& connection = GetEGLConnection();
    uikit::Window* window = GetView().GetWindow();
    const uikit::NativeWindowHandle handle = window != nullptr ? window->GetNativeWindow() : uikit::NativeWindowHandle();
    if (!connection.windowSystem || !handle.IsValid())
        return nullptr;
    // The same native window keeps its surface; another window id means the old surface belongs to
    // a window no longer shown on.
    if (m_WindowSurface != nullptr && m_SurfaceWindow == handle.x11Window)
        return m_WindowSurface;
    if (m_WindowSurface != nullptr)
    {
        Context::ForgetSurface(m_WindowSurface);
        eglDestroySurface(connection.display, static_cast<EGLSurface>(m_WindowSurface));
        m_WindowSurface = nullptr;
    }
    auto createSurface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
        eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
    if (createSurface == nullptr)
        return nullptr;
    // For X11 this extension call takes a pointer to the window id, not the id itself, hence the
    // local variable.
    unsigned long nativeWindow = handle.x11Window;
    EGLSurface surface = createSurface(connection.display, connection.config, &nativeWindow, nullptr);
    if (surface == EGL_NO_SURFACE)
        return nullptr;
    m_WindowSurface = surface;
    m_SurfaceWindow = handle.x11Window;
    return m_WindowSurface;
}

void DrawableLayer::ReadBack(int width, int height)
{
    // The frame replaces the presented image whole, so it is read straight into it.
    m_Presented.rgba.resize(static_cast<size_t>(width) * 4 * static_cast<size_t>(height));
    // Reads from the framebuffer that PresentFramebuffer has bound. GL delivers the bottom row
    // first, which the flag below records.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_Presented.rgba.data());
    m_Presented.width = width;
    m_Presented.height = height;
    m_Presented.bottomRowFirst = true;
}

// Trades buffers instead of copying. The caller must bring one of exactly the image's size, 16
// bytes for 2 by 2 pixels, and the layer keeps it for the next read-back, which then need not
// allocate at an unchanged size. The zeroed size marks that the layer no longer holds a frame.
bool DrawableLayer::TakePresentedPixels(std::vector<uint8_t>& pixels)
{
    if (pixels.size() != m_Presented.rgba.size() || m_Presented.rgba.empty())
        return false;
    m_Presented.rgba.swap(pixels);
    m_Presented.width = 0;
    m_Presented.height = 0;
    return true;
}

// Meant for rows that are still bottom first: the flip does not look at the flag, so a second call
// would turn the image over again.
void DrawableLayer::PutPresentedRowsTopFirst() const
{
    const size_t rowBytes = static_cast<size_t>(m_Presented.width) * 4;
    const size_t height = static_cast<size_t>(m_Presented.height);
    m_ReadBuffer.rgba.resize(m_Presented.rgba.size());
    // With three rows, row 0 goes to place 2, row 1 stays and row 2 goes to place 0.
    for (size_t row = 0; row < height; ++row)
        std::memcpy(m_ReadBuffer.rgba.data() + rowBytes * (height - 1 - row), m_Presented.rgba.data() + rowBytes * row,
                    rowBytes);
    m_ReadBuffer.width = m_Presented.width;
    m_ReadBuffer.height = m_Presented.height;
    m_ReadBuffer.bottomRowFirst = false;
    // The old buffer becomes the scratch space of the next flip, which saves an allocation.
    std::swap(m_Presented, m_ReadBuffer);
}

bool DrawableLayer::Present(Context& context)
{
    if (m_StorageRenderbuffer == 0)
        return false;
    const bool es3 = context.HasES3Functions();
    SavedPresentState saved(es3);
    saved.Neutralise();
    const unsigned framebuffer = context.PresentFramebuffer(m_StorageRenderbuffer);
    // The window path needs separate read and draw framebuffers and a blit, which ES 2 lacks, so
    // there the frame is read back.
    void* surface = es3 ? WindowSurface() : nullptr;
    // Without a surface the frame is read back in any case. With one it takes an observer, and
    // m_ReadBackWanted, if set, may still decline the frame.
    const bool readBack = surface == nullptr || (m_Observer && (!m_ReadBackWanted || m_ReadBackWanted()));
    if (readBack)
        ReadBack(m_StorageWidth, m_StorageHeight);
    bool shown = true;
    if (surface != nullptr)
    {
        EGLConnection& connection = GetEGLConnection();
        // Asked before Bind, which overwrites the bound surface.
        const bool firstBind = context.GetBoundSurface() != surface;
        shown = context.Bind(surface);
        if (shown)
        {
            // The swap interval applies to the surface bound at the time, so it is set after a
            // successful bind. Zero keeps the swap from waiting for the display's refresh.
            if (firstBind)
                eglSwapInterval(connection.display, 0);
            // Starting from the storage size means a failed query leads to an unscaled blit.
            EGLint windowWidth = m_StorageWidth;
            EGLint windowHeight = m_StorageHeight;
            eglQuerySurface(connection.display, static_cast<EGLSurface>(surface), EGL_WIDTH, &windowWidth);
            eglQuerySurface(connection.display, static_cast<EGLSurface>(surface), EGL_HEIGHT, &windowHeight);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            const bool sameSize = windowWidth == m_StorageWidth && windowHeight == m_StorageHeight;
            // A window resized since storage was given, say 400 by 300 for a buffer of 200 by 150,
            // gets the frame stretched with smoothing; equal sizes copy pixel for pixel.
            glBlitFramebuffer(0, 0, m_StorageWidth, m_StorageHeight, 0, 0, windowWidth, windowHeight,
                              GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
            shown = eglSwapBuffers(connection.display, static_cast<EGLSurface>(surface)) == EGL_TRUE;
        }
    }
    // Restored before the observer runs, so the observer meets the caller's GL state.
    saved.Restore();
    // Counts attempts, including those where the bind or swap failed.
    ++m_PresentCount;
    if (readBack && m_Observer)
        m_Observer(m_Presented, m_PresentCount);
    return shown;
}
}  // namespace gles
