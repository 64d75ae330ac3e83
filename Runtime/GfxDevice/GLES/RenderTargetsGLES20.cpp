#include "Runtime/GfxDevice/GLES/RenderTargetsGLES20.h"

#include <tuple>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

namespace rendertargets_detail
{
const GLenum kFramebufferAttachments[3] = { GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT };
const GLenum kSystemAttachments[3] = { GL_COLOR_EXT, GL_DEPTH_EXT, GL_STENCIL_EXT };

bool IsDepthColorFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

const RenderColorSurfaceGLES20* AsColor(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderColorSurfaceGLES20*>(surface);
}

const RenderDepthSurfaceGLES20* AsDepth(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderDepthSurfaceGLES20*>(surface);
}

uint32_t TextureName(const RenderSurfaceBase* surface)
{
    return surface->textureID != 0 ? uint32_t(TextureNameMap::Lookup(surface->textureID)) : 0;
}

int ColorFormatFromBits(int red, int green, int blue, int alpha)
{
    if (red == 8 && green == 8 && blue == 8 && alpha == 8)
        return kRTFormatARGB32;
    if (red == 4 && green == 4 && blue == 4 && alpha == 4)
        return kRTFormatARGB4444;
    if (red == 5 && green == 5 && blue == 5 && alpha == 1)
        return kRTFormatARGB1555;
    if (red == 5 && green == 6 && blue == 5 && alpha == 0)
        return kRTFormatRGB565;
    return kRTFormatARGB32;
}

}

using namespace rendertargets_detail;

bool RenderTargetSetup::UsesSurface(const RenderSurfaceBase* surface) const
{
    if (depth == surface)
        return true;
    for (int i = 0; i < colorCount && i < 4; ++i)
        if (color[i] == surface)
            return true;
    return false;
}

bool RenderTargetSetup::operator==(const RenderTargetSetup& other) const
{
    return !(*this < other) && !(other < *this);
}

bool RenderTargetSetup::operator<(const RenderTargetSetup& other) const
{
    return std::tie(color[0], color[1], color[2], color[3], depth, colorCount, mipLevel, cubeFace)
        < std::tie(other.color[0], other.color[1], other.color[2], other.color[3], other.depth, other.colorCount,
                   other.mipLevel, other.cubeFace);
}

RenderTargetsGLES20::RenderTargetsGLES20(GfxDeviceGLES20& device) : m_Device(device)
{
}

void RenderTargetsGLES20::Initialize()
{
    m_NullColor = RenderColorSurfaceGLES20();
    m_NullColor.isColor = true;
    m_NullColor.backBuffer = true;
    m_NullDepth = RenderDepthSurfaceGLES20();
    m_NullDepth.backBuffer = true;
    m_BackBufferColor = m_NullColor;
    m_BackBufferDepth = m_NullDepth;
    m_BackBufferSetup = MakeBackBufferSetup();
    m_Pending = m_Bound = m_BackBufferSetup;
    m_Applied = true;
    m_Framebuffers[m_BackBufferSetup] = 0;
    m_Initialized = true;
}

RenderTargetSetup RenderTargetsGLES20::MakeBackBufferSetup()
{
    RenderTargetSetup setup;
    setup.color[0] = &m_BackBufferColor;
    setup.depth = &m_BackBufferDepth;
    return setup;
}

void RenderTargetsGLES20::InitializeBackBuffer()
{
    if (m_BackBufferInitialized)
        return;
    m_BackBufferInitialized = true;
    m_Framebuffers[m_BackBufferSetup] = uint32_t(GetGLInteger(GL_FRAMEBUFFER_BINDING));
    m_BackBufferColorFormat = ColorFormatFromBits(GetGLInteger(GL_RED_BITS), GetGLInteger(GL_GREEN_BITS),
                                                  GetGLInteger(GL_BLUE_BITS), GetGLInteger(GL_ALPHA_BITS));
    m_Device.RecordBackBufferDepthFormat();
}

bool RenderTargetsGLES20::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                           int mipLevel, int cubeFace)
{
    RenderTargetSetup setup;
    setup.colorCount = count < 0 ? 0 : (count > 4 ? 4 : count);
    for (int i = 0; i < setup.colorCount; ++i)
        setup.color[i] = colors[i];
    setup.depth = depth;
    setup.mipLevel = mipLevel;
    setup.cubeFace = cubeFace;
    if (setup == m_Pending)
        return false;

    m_Device.GetFrameStats().counters.renderTargetChanges += 1;
    InitializeBackBuffer();

    bool discardColor = false, discardDepth = false;
    if (m_Bound.color[0] != nullptr)
        std::swap(discardColor, m_Bound.color[0]->shouldDiscard);
    if (m_Bound.depth != nullptr)
        std::swap(discardDepth, m_Bound.depth->shouldDiscard);
    if (discardColor || discardDepth)
        Discard(discardColor, discardDepth, GL_FRAMEBUFFER);

    m_Pending = setup;
    m_Applied = false;
    return true;
}

void RenderTargetsGLES20::BindSetup(const RenderTargetSetup& setup)
{
    GL().BindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(setup));
    GL().Viewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    GL().Scissor(m_Scissor[0], m_Scissor[1], m_Scissor[2], m_Scissor[3]);
}

void RenderTargetsGLES20::Apply()
{
    if (m_Applied)
        return;
    m_Applied = true;
    RenderSurfaceBase* previousColor = m_Bound.color[0];
    m_Bound = m_Pending;
    InitializeBackBuffer();
    BindSetup(m_Pending);

    bool clearColor = false, clearDepth = false;
    if (m_Bound.color[0] != nullptr)
        std::swap(clearColor, m_Bound.color[0]->shouldClear);
    if (m_Bound.depth != nullptr)
        std::swap(clearDepth, m_Bound.depth->shouldClear);
    if ((clearColor || clearDepth) && GetDeviceCaps().useClearForDiscard)
    {
        const int flags = (clearColor ? kClearColor : 0) | (clearDepth ? kClearDepth | kClearStencil : 0);
        m_Device.Clear(flags, ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    }

    const uint32_t autoMips = kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips;
    if (previousColor != nullptr && (previousColor->flags & autoMips) == autoMips && previousColor->textureID != 0)
    {
        const GLenum target = AsColor(previousColor)->dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        m_Device.SetTexture(kShaderFragment, 0, 0, previousColor->textureID,
                            TextureDimension(AsColor(previousColor)->dimension), 0.0f);
        GL().GenerateMipmap(target);
    }
}

void RenderTargetsGLES20::SetViewport(const int32_t rect[4])
{
    for (int i = 0; i < 4; ++i)
        m_Viewport[i] = rect[i];
    if (m_Applied)
        GL().Viewport(rect[0], rect[1], rect[2], rect[3]);
}

void RenderTargetsGLES20::SetScissorRect(const int32_t rect[4])
{
    for (int i = 0; i < 4; ++i)
        m_Scissor[i] = rect[i];
    if (m_Applied)
        GL().Scissor(rect[0], rect[1], rect[2], rect[3]);
}

bool RenderTargetsGLES20::IsActiveColorTargetWritable() const
{
    const RenderSurfaceBase* color = m_Pending.color[0];
    if (color == nullptr || color->backBuffer)
        return true;
    return !IsDepthColorFormat(AsColor(color)->format);
}

bool RenderTargetsGLES20::IsActiveTargetMultisampled() const
{
    return m_Pending.color[0] != nullptr && m_Pending.color[0]->samples > 1;
}

int RenderTargetsGLES20::GetCurrentColorFormat()
{
    const RenderSurfaceBase* color = m_Pending.color[0];
    if (color != nullptr)
        return GetSurfaceColorFormat(color);
    return ColorFormatFromBits(GetGLInteger(GL_RED_BITS), GetGLInteger(GL_GREEN_BITS), GetGLInteger(GL_BLUE_BITS),
                               GetGLInteger(GL_ALPHA_BITS));
}

int RenderTargetsGLES20::GetSurfaceColorFormat(const RenderSurfaceBase* surface) const
{
    if (surface == nullptr || surface->backBuffer)
        return m_BackBufferColorFormat;
    return AsColor(surface)->format;
}

void RenderTargetsGLES20::BeginFrame()
{
    m_BackBufferColor.shouldClear = true;
    m_BackBufferDepth.shouldClear = true;
    m_Pending = m_BackBufferSetup;
    m_Applied = false;
}

void RenderTargetsGLES20::EndFrame()
{
    if (m_Bound.depth == &m_BackBufferDepth)
        Discard(false, true, GL_FRAMEBUFFER);
}

void RenderTargetsGLES20::DiscardContents(RenderSurfaceHandle surface)
{
    if (surface == nullptr)
        return;
    const bool current = surface->isColor ? surface == m_Pending.color[0] : surface == m_Pending.depth;
    surface->shouldDiscard = GetDeviceCaps().hasDiscardFramebuffer && current;
    surface->shouldClear = GetDeviceCaps().useClearForDiscard;
}

void RenderTargetsGLES20::Discard(bool color, bool depth, uint32_t target)
{
    if (!GetDeviceCaps().hasDiscardFramebuffer || GL().DiscardFramebufferEXT == nullptr)
        return;
    const bool systemFramebuffer = m_Pending.color[0] != nullptr && m_Pending.color[0]->backBuffer
        && GetGLInteger(GL_FRAMEBUFFER_BINDING) == 0;
    const GLenum* attachments = systemFramebuffer ? kSystemAttachments : kFramebufferAttachments;
    const int count = (color ? 1 : 0) + (depth ? 2 : 0);
    if (count == 0)
        return;
    GL().DiscardFramebufferEXT(target, count, color ? attachments : attachments + 1);
}

uint32_t RenderTargetsGLES20::GetFramebuffer(const RenderTargetSetup& setup)
{
    auto found = m_Framebuffers.find(setup);
    if (found != m_Framebuffers.end())
        return found->second;

    const DeviceCaps& caps = GetDeviceCaps();
    GLuint framebuffer = 0;
    GL().GenFramebuffers(1, &framebuffer);
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum drawBuffers[4] = { GL_NONE, GL_NONE, GL_NONE, GL_NONE };
    bool depthAsRenderbuffer = false;
    for (int i = 0; i < setup.colorCount && i < 4; ++i)
    {
        const RenderColorSurfaceGLES20* color = AsColor(setup.color[i]);
        if (color == nullptr)
            continue;
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(i);
        drawBuffers[i] = attachment;
        const uint32_t texture = TextureName(color);
        if (texture == 0 || IsDepthColorFormat(color->format))
        {
            GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color->renderbuffer);
            if (color->renderbuffer == 0)
                drawBuffers[i] = GL_NONE;
            if (color->samples > 1 && !caps.hasMultisampleRenderToTexture)
                depthAsRenderbuffer = true;
        }
        else if (color->dimension == 4)
        {
            const int face = setup.cubeFace < 0 ? 0 : (setup.cubeFace > 5 ? 5 : setup.cubeFace);
            GL().FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face),
                                      texture, setup.mipLevel);
        }
        else if (color->samples >= 2 && caps.hasMultisampleRenderToTextureExt
                 && GL().FramebufferTexture2DMultisample != nullptr)
        {
            GL().FramebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, setup.mipLevel,
                                                 color->samples);
            depthAsRenderbuffer = true;
        }
        else
            GL().FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, setup.mipLevel);
    }
    if (caps.hasDrawBuffersNV && GL().DrawBuffersNV != nullptr)
        GL().DrawBuffersNV(setup.colorCount, drawBuffers);

    const RenderDepthSurfaceGLES20* depth = AsDepth(setup.depth);
    if (depth != nullptr)
    {
        const bool stencil = caps.hasPackedDepthStencil && depth->hasStencil;
        const uint32_t depthTexture = TextureName(depth);
        if (depthTexture != 0 && !depthAsRenderbuffer)
        {
            GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
            GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D,
                                      caps.hasRenderTextureStencil && stencil ? depthTexture : 0, 0);
        }
        else
        {
            GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                         stencil ? depth->renderbuffer : 0);
        }
    }
    // An incomplete framebuffer is kept and used all the same.
    GL().CheckFramebufferStatus(GL_FRAMEBUFFER);
    m_Framebuffers[setup] = framebuffer;
    return framebuffer;
}

void RenderTargetsGLES20::ForgetFramebuffers()
{
    m_Framebuffers.clear();
}

void RenderTargetsGLES20::RegisterDisplayFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                                                     uint32_t framebuffer)
{
    RenderTargetSetup setup;
    setup.color[0] = color != nullptr ? color : &m_NullColor;
    setup.depth = depth != nullptr ? depth : &m_NullDepth;
    m_Framebuffers[setup] = framebuffer;
}

void RenderTargetsGLES20::SetBackBuffer(const RenderColorSurfaceGLES20& color, const RenderDepthSurfaceGLES20& depth)
{
    RenderTargetSetup display;
    display.color[0] = const_cast<RenderColorSurfaceGLES20*>(&color);
    display.depth = const_cast<RenderDepthSurfaceGLES20*>(&depth);
    const uint32_t framebuffer = GetFramebuffer(display);
    m_BackBufferColor = color;
    m_BackBufferDepth = depth;
    m_Framebuffers[m_BackBufferSetup] = framebuffer;
    m_BackBufferInitialized = true;
    m_BackBufferColor.shouldClear = true;
    m_BackBufferDepth.shouldClear = true;
    m_Pending = m_BackBufferSetup;
    m_Applied = false;
}
