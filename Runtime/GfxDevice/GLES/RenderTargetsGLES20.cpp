/*
 * Tracks the render targets of the OpenGL ES 2.0 device and maps a combination of surfaces, mip
 * level and cube face to a GL framebuffer. A change is first recorded in m_Pending; Apply later
 * binds it, copies it to m_Bound and carries out postponed clears and mipmap generation.
 * GetFramebuffer builds framebuffers on demand and caches them by surface address, so
 * DestroySurface drops a surface's entries before freeing its record. Initialize must run first:
 * it enters the back buffer in the cache and publishes the instance that the free functions for
 * display surfaces look up.
 */
#include "Runtime/GfxDevice/GLES/RenderTargetsGLES20.h"

#include <algorithm>
#include <tuple>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GLES2TextureUpload.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

namespace rendertargets_detail
{
const GLenum kRGBA8 = 0x8058;
const GLenum kRGB565 = 0x8D62;
const GLenum kDepth24Stencil8 = 0x88F0;
const GLenum kDepthStencil = 0x84F9;
const GLenum kUnsignedInt248 = 0x84FA;
const GLenum kDepthComponent24 = 0x81A6;
const GLenum kDepthComponent16Nonlinear = 0x8E2C;
const GLenum kTextureCompareMode = 0x884C;
const GLenum kTextureCompareFunc = 0x884D;
const GLenum kCompareRefToTexture = 0x884E;
const GLenum kRedEXT = 0x1903;
const GLenum kRGEXT = 0x8227;
const GLenum kSRGBAlpha = 0x8C42;
const GLenum kReadFramebuffer = 0x8CA8;
const GLenum kDrawFramebuffer = 0x8CA9;

// Set by Initialize and reset by the destructor of the same instance; null outside that span,
// which the free functions below test for.
RenderTargetsGLES20* g_ActiveRenderTargets = nullptr;

// The format serves as both internal format and transfer format, because ES 2.0 wants the two to
// be equal in glTexImage2D.
struct ColorStorage
{
    GLenum format; // 0: no colour storage
    GLenum type;
};

// Picks the glTexImage2D arguments for a colour format. The sRGB flag matters for kRTFormatARGB32
// alone; the other formats ignore it.
ColorStorage ColorStorageOf(int format, uint32_t flags)
{
    // The half float token differs between the ES 2.0 extension and ES 3.0, so it comes from the
    // device caps instead of a constant.
    const GLenum half = GLenum(GetDeviceCaps().halfFloatType);
    switch (format)
    {
    case kRTFormatARGB32: return { (flags & kSurfaceCreateSRGB) ? kSRGBAlpha : GLenum(GL_RGBA), GL_UNSIGNED_BYTE };
    case kRTFormatARGBHalf: return { GL_RGBA, half };
    case kRTFormatRGB565: return { GL_RGB, GL_UNSIGNED_SHORT_5_6_5 };
    case kRTFormatARGB4444: return { GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4 };
    case kRTFormatARGB1555: return { GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1 };
    case kRTFormatARGBFloat: return { GL_RGBA, GL_FLOAT };
    case kRTFormatRGFloat: return { kRGEXT, GL_FLOAT };
    case kRTFormatRGHalf: return { kRGEXT, half };
    case kRTFormatRFloat: return { kRedEXT, GL_FLOAT };
    case kRTFormatRHalf: return { kRedEXT, half };
    case kRTFormatR8: return { kRedEXT, GL_UNSIGNED_BYTE };
    // Depth and shadow map formats end up here too. CreateColorSurface reads format 0 as "allocate
    // no texture image".
    default: return { 0, 0 };
    }
}

struct DepthStorage
{
    GLenum renderbufferFormat;
    GLenum textureFormat;
    GLenum textureType;
    bool hasStencil;
};

// Falls back step by step: a 24-bit request gives packed depth and stencil if the device has it,
// else plain 24-bit depth, else 16-bit. Any other request, kDepthFormatNone included, gives the
// 16-bit entry, so callers must test for "none" themselves. Only the packed case reports a
// stencil.
DepthStorage DepthStorageOf(int depthFormat)
{
    const DeviceCaps& caps = GetDeviceCaps();
    if (depthFormat == kDepthFormat24 && caps.hasPackedDepthStencil)
        return { kDepth24Stencil8, kDepthStencil, kUnsignedInt248, true };
    if (depthFormat == kDepthFormat24 && caps.hasDepth24)
        return { kDepthComponent24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false };
    // The nonlinear variant is used for renderbuffers only; a depth texture keeps the plain 16-bit
    // layout.
    return { caps.hasNonlinearDepth ? kDepthComponent16Nonlinear : GLenum(GL_DEPTH_COMPONENT16), GL_DEPTH_COMPONENT,
             GL_UNSIGNED_SHORT, false };
}

// Overwrites the name passed in, so it must not already hold a renderbuffer, and leaves the new
// one bound to GL_RENDERBUFFER. Without multisample support the storage is silently
// single-sampled.
void AllocateRenderbuffer(GLuint& renderbuffer, GLenum format, int width, int height, int samples)
{
    GL().GenRenderbuffers(1, &renderbuffer);
    GL().BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    if (samples > 1 && GetDeviceCaps().hasMultisample && GL().RenderbufferStorageMultisample != nullptr)
        GL().RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        GL().RenderbufferStorage(GL_RENDERBUFFER, format, width, height);
}

// Acts on the texture bound to the target on the active unit, so bind it first. ES 2.0 also needs
// clamping and a filter without mipmaps before it will sample a texture whose size is not a power
// of two.
void SetNearestClamped(GLenum target)
{
    GL().TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GL().TexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GL().TexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    GL().TexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Discard passes a slice of these arrays to GL, so the order colour, depth, stencil must stay, and
// must be the same in both.
const GLenum kFramebufferAttachments[3] = { GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT };
const GLenum kSystemAttachments[3] = { GL_COLOR_EXT, GL_DEPTH_EXT, GL_STENCIL_EXT };

bool IsDepthColorFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}

// An unchecked cast: isColor has to be true for the record. Null stays null, which GetFramebuffer
// relies on for empty colour slots.
const RenderColorSurfaceGLES20* AsColor(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderColorSurfaceGLES20*>(surface);
}

const RenderDepthSurfaceGLES20* AsDepth(const RenderSurfaceBase* surface)
{
    return static_cast<const RenderDepthSurfaceGLES20*>(surface);
}

// The surface must not be null. A result of 0 means there is no GL texture to attach, and callers
// then turn to the renderbuffer.
uint32_t TextureName(const RenderSurfaceBase* surface)
{
    return surface->textureID != 0 ? uint32_t(TextureNameMap::Lookup(surface->textureID)) : 0;
}

// Only exact matches count: 5, 6, 5, 0 gives kRTFormatRGB565, while 8, 8, 8, 0 matches no case and
// ends as kRTFormatARGB32.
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

// Looks at the first colorCount colour slots only, though the ordering below compares all four. A
// null argument would match an empty depth slot, so pass a real surface.
bool RenderTargetSetup::UsesSurface(const RenderSurfaceBase* surface) const
{
    if (depth == surface)
        return true;
    for (int i = 0; i < colorCount && i < 4; ++i)
        if (color[i] == surface)
            return true;
    return false;
}

// Derived from operator<, so equality and the order of the framebuffer map cannot drift apart when
// a field is added.
bool RenderTargetSetup::operator==(const RenderTargetSetup& other) const
{
    return !(*this < other) && !(other < *this);
}

// Orders setups by surface addresses, not by surface contents. Two surfaces of the same size and
// format are different keys, and an entry must be gone before the address of a freed surface can
// be used again.
bool RenderTargetSetup::operator<(const RenderTargetSetup& other) const
{
    return std::tie(color[0], color[1], color[2], color[3], depth, colorCount, mipLevel, cubeFace)
        < std::tie(other.color[0], other.color[1], other.color[2], other.color[3], other.depth, other.colorCount,
                   other.mipLevel, other.cubeFace);
}

RenderTargetsGLES20::RenderTargetsGLES20(GfxDeviceGLES20& device) : m_Device(device)
{
}

// The check keeps a newer instance published if it was initialized after this one.
RenderTargetsGLES20::~RenderTargetsGLES20()
{
    if (g_ActiveRenderTargets == this)
        g_ActiveRenderTargets = nullptr;
}

RenderTargetsGLES20* GetRenderTargetsGLES2()
{
    return g_ActiveRenderTargets;
}

void RenderTargetsGLES20::Initialize()
{
    // The null records stand for "no surface" in framebuffer keys. Marked as back buffers, they
    // are refused by DestroySurface.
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
    // A placeholder: InitializeBackBuffer replaces the 0 with the framebuffer that is really
    // bound, which on some platforms has a non-zero name.
    m_Framebuffers[m_BackBufferSetup] = 0;
    m_Initialized = true;
    g_ActiveRenderTargets = this;
}

// The setup points at the member records themselves, so SetBackBuffer can swap their contents
// while this key stays valid.
RenderTargetSetup RenderTargetsGLES20::MakeBackBufferSetup()
{
    RenderTargetSetup setup;
    setup.color[0] = &m_BackBufferColor;
    setup.depth = &m_BackBufferDepth;
    return setup;
}

// Runs its body once, and has to do so before this class binds a framebuffer of its own, because
// it takes the current binding and its channel bits to be the back buffer's. That is why both
// SetRenderTargets and Apply call it. SetBackBuffer marks it as done, since it supplies the
// framebuffer itself.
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

// Only records the request; no framebuffer is bound until Apply. Returns false when the request
// equals the pending one, so repeated calls cost nothing.
bool RenderTargetsGLES20::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                           int mipLevel, int cubeFace)
{
    RenderTargetSetup setup;
    // Clamped to the four slots of a setup: a count of 6 becomes 4 and -1 becomes 0. The colors
    // array must hold at least that many entries.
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

    // The old framebuffer is still bound here, which is the last chance to discard its contents.
    // The swaps read and reset the flags in one go, so a discard is issued once.
    bool discardColor = false, discardDepth = false;
    if (m_Bound.color[0] != nullptr)
        std::swap(discardColor, m_Bound.color[0]->shouldDiscard);
    if (m_Bound.depth != nullptr)
        std::swap(discardDepth, m_Bound.depth->shouldDiscard);
    if (discardColor || discardDepth)
        Discard(discardColor, discardDepth, GL_FRAMEBUFFER);

    // Has to follow Discard, which looks at m_Pending to choose between the two sets of attachment
    // names.
    m_Pending = setup;
    m_Applied = false;
    return true;
}

// Viewport and scissor are sent again because SetViewport and SetScissorRect only store their
// values while a target change is waiting.
void RenderTargetsGLES20::BindSetup(const RenderTargetSetup& setup)
{
    GL().BindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(setup));
    GL().Viewport(m_Viewport[0], m_Viewport[1], m_Viewport[2], m_Viewport[3]);
    GL().Scissor(m_Scissor[0], m_Scissor[1], m_Scissor[2], m_Scissor[3]);
}

// Turns the pending setup into the bound one, and returns at once if nothing has changed since the
// last call.
void RenderTargetsGLES20::Apply()
{
    if (m_Applied)
        return;
    m_Applied = true;
    // Saved before m_Bound is overwritten: the mipmaps of the target being left are built at the
    // end.
    RenderSurfaceBase* previousColor = m_Bound.color[0];
    m_Bound = m_Pending;
    InitializeBackBuffer();
    BindSetup(m_Pending);

    // The clear flags are consumed even if the device does not use clears in place of discards, so
    // a stale request cannot fire at a later bind.
    bool clearColor = false, clearDepth = false;
    if (m_Bound.color[0] != nullptr)
        std::swap(clearColor, m_Bound.color[0]->shouldClear);
    if (m_Bound.depth != nullptr)
        std::swap(clearDepth, m_Bound.depth->shouldClear);
    if ((clearColor || clearDepth) && GetDeviceCaps().useClearForDiscard)
    {
        // Stencil goes along with depth: a depth request alone gives kClearDepth | kClearStencil.
        const int flags = (clearColor ? kClearColor : 0) | (clearDepth ? kClearDepth | kClearStencil : 0);
        m_Device.Clear(flags, ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    }

    // Both flags must be set. Mipmaps are generated on leaving the target, when drawing to level 0
    // is over, and not after single draws.
    const uint32_t autoMips = kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips;
    if (previousColor != nullptr && (previousColor->flags & autoMips) == autoMips && previousColor->textureID != 0)
    {
        const GLenum target = AsColor(previousColor)->dimension == 4 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        // glGenerateMipmap works on the bound texture, so the old target is put on unit 0 first.
        // This replaces whatever texture was there.
        m_Device.SetTexture(kShaderFragment, 0, 0, previousColor->textureID,
                            TextureDimension(AsColor(previousColor)->dimension), 0.0f);
        GL().GenerateMipmap(target);
    }
}

// With a target change waiting, the old framebuffer is still bound, so the rectangle is only
// stored and BindSetup sends it later.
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

// Answers for the pending target, not the bound one. No colour surface and the back buffer both
// count as writable; a surface in a depth or shadow map format does not.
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

// With no pending colour surface, the format is worked out from the channel bits of whatever
// framebuffer is bound at the moment.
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

// Selects the back buffer directly and not through SetRenderTargets, so neither a discard nor a
// count in the frame statistics happens here. The bind and the clears wait for the next Apply.
void RenderTargetsGLES20::BeginFrame()
{
    m_BackBufferColor.shouldClear = true;
    m_BackBufferDepth.shouldClear = true;
    m_Pending = m_BackBufferSetup;
    m_Applied = false;
}

// Depth and stencil of the back buffer are not needed once the frame is finished, so GL is told
// not to keep them. Colour is left alone, since it is what gets shown.
void RenderTargetsGLES20::EndFrame()
{
    if (m_Bound.depth == &m_BackBufferDepth)
        Discard(false, true, GL_FRAMEBUFFER);
}

// Only marks the surface. The discard comes when SetRenderTargets leaves the target, the clear
// when Apply binds the surface again. Both flags are overwritten, so calling this for a surface
// that is not current takes back an earlier discard request. Of the colour surfaces only the one
// in slot 0 can be current.
void RenderTargetsGLES20::DiscardContents(RenderSurfaceHandle surface)
{
    if (surface == nullptr)
        return;
    const bool current = surface->isColor ? surface == m_Pending.color[0] : surface == m_Pending.depth;
    surface->shouldDiscard = GetDeviceCaps().hasDiscardFramebuffer && current;
    surface->shouldClear = GetDeviceCaps().useClearForDiscard;
}

// Works on the framebuffer bound to the given target, and does nothing without the discard
// extension.
void RenderTargetsGLES20::Discard(bool color, bool depth, uint32_t target)
{
    if (!GetDeviceCaps().hasDiscardFramebuffer || GL().DiscardFramebufferEXT == nullptr)
        return;
    // Framebuffer 0 takes other attachment names than a framebuffer object. Being the back buffer
    // is not enough, because the display may have registered a non-zero framebuffer for it.
    const bool systemFramebuffer = m_Pending.color[0] != nullptr && m_Pending.color[0]->backBuffer
        && GetGLInteger(GL_FRAMEBUFFER_BINDING) == 0;
    const GLenum* attachments = systemFramebuffer ? kSystemAttachments : kFramebufferAttachments;
    // Depth counts as two, as stencil goes with it. Colour alone passes 1 name from index 0, depth
    // alone 2 names from index 1, and both together all 3.
    const int count = (color ? 1 : 0) + (depth ? 2 : 0);
    if (count == 0)
        return;
    GL().DiscardFramebufferEXT(target, count, color ? attachments : attachments + 1);
}

// Returns the cached framebuffer for a setup or builds one. A miss leaves the new framebuffer
// bound and a hit leaves the binding alone, so callers must bind the result themselves or restore
// what they had.
uint32_t RenderTargetsGLES20::GetFramebuffer(const RenderTargetSetup& setup)
{
    auto found = m_Framebuffers.find(setup);
    if (found != m_Framebuffers.end())
        return found->second;

    const DeviceCaps& caps = GetDeviceCaps();
    GLuint framebuffer = 0;
    GL().GenFramebuffers(1, &framebuffer);
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // Slots without a usable surface stay GL_NONE. With surfaces in slots 0 and 2 and a colorCount
    // of 3, the list is attachment 0, none, attachment 2.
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
        // Surfaces in depth formats get no colour image from CreateColorSurface, so they take this
        // path even if they have a texture. Attaching renderbuffer 0 leaves the slot empty, and it
        // is then taken out of the draw buffers.
        if (texture == 0 || IsDepthColorFormat(color->format))
        {
            GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color->renderbuffer);
            if (color->renderbuffer == 0)
                drawBuffers[i] = GL_NONE;
            // A multisampled colour buffer needs depth with matching samples, which a plain depth
            // texture cannot give, so depth is taken from the renderbuffer.
            if (color->samples > 1 && !caps.hasMultisampleRenderToTexture)
                depthAsRenderbuffer = true;
        }
        else if (color->dimension == 4)
        {
            // The face targets are consecutive GL values, so a clamped index can be added: -1
            // selects face 0 and 7 selects face 5.
            const int face = setup.cubeFace < 0 ? 0 : (setup.cubeFace > 5 ? 5 : setup.cubeFace);
            GL().FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face),
                                      texture, setup.mipLevel);
        }
        else if (color->samples >= 2 && caps.hasMultisampleRenderToTextureExt
                 && GL().FramebufferTexture2DMultisample != nullptr)
        {
            // GL renders with several samples and resolves into the texture by itself, so no
            // separate resolve is needed on this path.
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
        // Needs both the device's packed format and a surface that was created with stencil.
        // Otherwise name 0 is attached, which leaves the stencil attachment empty.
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
    // An incomplete framebuffer stays cached (so this is said once) and is used all the same.
    const GLenum status = GL().CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorString(FormatString("RenderTexture: framebuffer is incomplete (status 0x%04X)", unsigned(status)));
    m_Framebuffers[setup] = framebuffer;
    return framebuffer;
}

// Empties the cache without deleting the GL framebuffers. The back buffer's entry goes with the
// rest.
void RenderTargetsGLES20::ForgetFramebuffers()
{
    m_Framebuffers.clear();
}

// Enters a framebuffer the display made, so GetFramebuffer finds it instead of building one.
// Missing surfaces become the null records, the same keys that ResolveInto and CreateResolvedCopy
// use.
void RenderTargetsGLES20::RegisterDisplayFramebuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth,
                                                     uint32_t framebuffer)
{
    RenderTargetSetup setup;
    setup.color[0] = color != nullptr ? color : &m_NullColor;
    setup.depth = depth != nullptr ? depth : &m_NullDepth;
    m_Framebuffers[setup] = framebuffer;
}

// Makes the display's surfaces the back buffer by copying their records into the members, so
// pointers to the back buffer stay valid when the display changes surfaces.
void RenderTargetsGLES20::SetBackBuffer(const RenderColorSurfaceGLES20& color, const RenderDepthSurfaceGLES20& depth)
{
    RenderTargetSetup display;
    display.color[0] = const_cast<RenderColorSurfaceGLES20*>(&color);
    display.depth = const_cast<RenderDepthSurfaceGLES20*>(&depth);
    // Looked up under the caller's addresses, as RegisterDisplayFramebuffer stored it, then
    // entered again under the back buffer's own key. The const_casts only serve to form the key;
    // GetFramebuffer does not write through it.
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

// Creates the record and its GL storage. Returns null, with nothing allocated, for an unsupported
// format or a size that is not positive or too large for the device. A texture ID of 0 asks for a
// renderbuffer instead of a texture.
RenderColorSurfaceGLES20* RenderTargetsGLES20::CreateColorSurface(TextureID texture, int width, int height, int samples,
                                                                  int dimension, int format, uint32_t flags)
{
    const DeviceCaps& caps = GetDeviceCaps();
    if (!caps.hasRenderTextures || format < 0 || format >= kRenderTextureFormatCount
        || !caps.renderTargetFormatSupported[format] || width <= 0 || height <= 0
        || !m_Device.IsRenderTargetSizeSupported(width, height))
        return nullptr;
    RenderColorSurfaceGLES20* surface = NewObject<RenderColorSurfaceGLES20>(kMemGfxDevice);
    surface->isColor = true;
    surface->width = width;
    surface->height = height;
    // At least 1 and at most what the device offers: a request for 8 with maxSamples 4 gives 4,
    // and maxSamples 0 still gives 1.
    surface->samples = std::clamp(samples, 1, std::max(caps.maxSamples, 1));
    surface->flags = flags;
    surface->textureID = texture;
    surface->format = format;
    surface->dimension = dimension;
    if (texture != 0)
        FindOrCreateTextureNameGLES(texture);
    // Such a surface is a record only. The depth surface that goes with it holds the actual image.
    if (IsDepthColorFormat(format))
        return surface;

    // The parameter and image calls below act on the bound texture, so this has to come first. The
    // texture stays on unit 0 afterwards.
    m_Device.SetTexture(kShaderFragment, 0, 0, texture, TextureDimension(dimension), 0.0f);
    const ColorStorage storage = ColorStorageOf(format, flags);
    if (texture == 0)
    {
        // A colour buffer only (multisampled rendering): a renderbuffer.
        if (format == kRTFormatARGB32 || format == kRTFormatRGB565)
            AllocateRenderbuffer(surface->renderbuffer, format == kRTFormatARGB32 ? kRGBA8 : kRGB565, width, height,
                                 surface->samples);
        return surface;
    }
    const GLenum target = dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // Cube faces get the same sampling as 2D targets: without mipmaps the default filter samples nothing.
    SetNearestClamped(target);
    if (storage.format != 0)
    {
        if (dimension == kTexDimCube)
            for (int face = 0; face < 6; ++face)
                GL().TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), 0, GLint(storage.format), width, height,
                                0, storage.format, storage.type, nullptr);
        else
            GL().TexImage2D(GL_TEXTURE_2D, 0, GLint(storage.format), width, height, 0, storage.format, storage.type,
                            nullptr);
    }
    // Called on an image without contents in order to allocate the smaller levels; Apply fills
    // them again after rendering if automatic generation is on.
    if (flags & kSurfaceCreateMipmap)
        GL().GenerateMipmap(target);
    return surface;
}

// Creates a depth texture if an ID is given, else a renderbuffer. With neither a texture nor a
// depth format, the result is a record without storage, which can still fill the depth slot of a
// setup.
RenderDepthSurfaceGLES20* RenderTargetsGLES20::CreateDepthSurface(TextureID texture, int width, int height,
                                                                  int samples, int depthFormat, uint32_t flags)
{
    const DeviceCaps& caps = GetDeviceCaps();
    if (!caps.hasRenderTextures || width <= 0 || height <= 0 || !m_Device.IsRenderTargetSizeSupported(width, height))
        return nullptr;
    RenderDepthSurfaceGLES20* surface = NewObject<RenderDepthSurfaceGLES20>(kMemGfxDevice);
    surface->width = width;
    surface->height = height;
    surface->samples = std::clamp(samples, 1, std::max(caps.maxSamples, 1));
    surface->flags = flags;
    surface->textureID = texture;
    surface->depthFormat = depthFormat;
    const DepthStorage storage = DepthStorageOf(depthFormat);
    surface->hasStencil = storage.hasStencil;
    if (texture != 0)
    {
        FindOrCreateTextureNameGLES(texture);
        m_Device.SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
        GL().TexImage2D(GL_TEXTURE_2D, 0, GLint(storage.textureFormat), width, height, 0, storage.textureFormat,
                        storage.textureType, nullptr);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With compare mode on, sampling returns the result of a depth test and not the depth: it
        // passes if the reference is less than or equal to the stored value.
        if (flags & kSurfaceCreateShadowMap)
        {
            GL().TexParameteri(GL_TEXTURE_2D, kTextureCompareMode, GLint(kCompareRefToTexture));
            GL().TexParameteri(GL_TEXTURE_2D, kTextureCompareFunc, GL_LEQUAL);
        }
        // Takes the texture off unit 0, so it is not still bound for sampling when it is rendered
        // to.
        m_Device.SetTexture(kShaderFragment, 0, 0, 0, kTexDim2D, 0.0f);
    }
    else if (depthFormat != kDepthFormatNone)
        AllocateRenderbuffer(surface->renderbuffer, storage.renderbufferFormat, width, height, surface->samples);
    return surface;
}

// Deletes the cached framebuffers that use the surface. It must run while the record still exists
// and before its address can be reused, or a later surface could hit a stale entry.
void RenderTargetsGLES20::ForgetFramebuffersOf(const RenderSurfaceBase* surface)
{
    const GLuint previous = GLuint(GetGLInteger(GL_FRAMEBUFFER_BINDING));
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        if (!it->first.UsesSurface(surface))
        {
            ++it;
            continue;
        }
        const GLuint framebuffer = it->second;
        GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        // Attaching renderbuffer 0 detaches whatever is there, textures included.
        for (int i = 0; i < it->first.colorCount && i < 4; ++i)
            GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + GLenum(i), GL_RENDERBUFFER, 0);
        GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        // If the deleted framebuffer is itself the bound one, GL falls back to framebuffer 0.
        // DestroySurface therefore binds a valid setup afterwards.
        GL().BindFramebuffer(GL_FRAMEBUFFER, previous);
        GL().DeleteFramebuffers(1, &framebuffer);
        it = m_Framebuffers.erase(it);
    }
}

// Frees the GL objects and the record and sets the caller's handle to null. Returns false for null
// and for back buffer records, which stay untouched.
bool RenderTargetsGLES20::DestroySurface(RenderSurfaceHandle& surface)
{
    if (surface == nullptr || surface->backBuffer)
        return false;
    if (surface->textureID != 0)
        m_Device.DeleteTexture(surface->textureID);
    ForgetFramebuffersOf(surface);
    if (m_Pending.UsesSurface(surface))
    {
        LogAtLine(kLogModeError, "RenderTexture warning: Destroying active render texture. Switching to main context.",
                  __LINE__);
        // The back buffer is bound right below, so the change already counts as applied.
        m_Pending = m_Bound = m_BackBufferSetup;
        m_Applied = true;
        BindSetup(m_BackBufferSetup);
    }
    else if (m_Bound.UsesSurface(surface))
    {
        // The surface is still bound but no longer wanted. m_Bound must let go of it, as
        // SetRenderTargets and Apply would otherwise read the freed record; the pending setup
        // itself is unaffected.
        m_Bound = m_BackBufferSetup;
        BindSetup(m_Pending);
    }
    const uint32_t renderbuffer = surface->isColor ? AsColor(surface)->renderbuffer : AsDepth(surface)->renderbuffer;
    if (renderbuffer != 0)
        GL().DeleteRenderbuffers(1, &renderbuffer);
    // isColor decides which type is deleted, so it must agree with the type the record was created
    // as.
    if (surface->isColor)
        DeleteObject(static_cast<RenderColorSurfaceGLES20*>(surface), kMemGfxDevice);
    else
        DeleteObject(static_cast<RenderDepthSurfaceGLES20*>(surface), kMemGfxDevice);
    surface = nullptr;
    return true;
}

// Resolves the currently bound multisampled framebuffer into the destination, or into the
// framebuffer registered for the null records if there is none. Does nothing without the Apple
// extension.
void RenderTargetsGLES20::ResolveInto(RenderColorSurfaceGLES20* destination)
{
    if (!GetDeviceCaps().hasAppleMultisample || GL().ResolveMultisampleFramebufferAPPLE == nullptr)
        return;
    // A waiting depth discard is carried out now, while the source is still bound in full.
    // Resetting the flag stops SetRenderTargets from repeating it.
    if (m_Bound.depth != nullptr && m_Bound.depth->shouldDiscard)
    {
        Discard(false, true, GL_FRAMEBUFFER);
        m_Bound.depth->shouldDiscard = false;
    }
    // Read before GetFramebuffer, which may bind a newly built framebuffer.
    const GLuint source = GLuint(GetGLInteger(GL_FRAMEBUFFER_BINDING));
    RenderTargetSetup target;
    target.color[0] = destination != nullptr ? static_cast<RenderSurfaceBase*>(destination) : &m_NullColor;
    target.depth = &m_NullDepth;
    const GLuint resolved = GetFramebuffer(target);
    GL().BindFramebuffer(kDrawFramebuffer, resolved);
    GL().BindFramebuffer(kReadFramebuffer, source);
    GL().ResolveMultisampleFramebufferAPPLE();
    Discard(true, false, GL_FRAMEBUFFER);
    if (m_Bound.color[0] != nullptr)
        m_Bound.color[0]->shouldDiscard = false;
    GL().BindFramebuffer(GL_FRAMEBUFFER, source);
}

// The source is only checked here: ResolveInto reads from the framebuffer that is bound, so the
// source must be part of it. The destination needs a texture and the source a renderbuffer.
void RenderTargetsGLES20::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    if (source == nullptr || destination == nullptr || !source->isColor || !destination->isColor)
    {
        LogAtLine(kLogModeWarning, "RenderTexture: Resolving non-color surfaces.", __LINE__);
        return;
    }
    if (AsColor(source)->renderbuffer != 0 && TextureName(destination) != 0)
        ResolveInto(static_cast<RenderColorSurfaceGLES20*>(destination));
    else
        LogAtLine(kLogModeWarning, "RenderTexture: Resolving NULL buffers.", __LINE__);
}

// Makes a single-sampled copy of the current target and leaves the copy's framebuffer bound, ready
// to be read. The caller must pass the copy to DestroyResolvedCopy to restore the binding. Null
// means that no copy was made.
RenderColorSurfaceGLES20* RenderTargetsGLES20::CreateResolvedCopy()
{
    const RenderSurfaceBase* color = m_Pending.color[0];
    if (color == nullptr || color->samples < 2 || !GetDeviceCaps().hasAppleMultisample)
        return nullptr;
    RenderColorSurfaceGLES20* copy = CreateColorSurface(m_Device.CreateTextureID(), color->width, color->height, 1,
                                                        kTexDim2D, GetSurfaceColorFormat(color), 0);
    if (copy == nullptr)
        return nullptr;
    ResolveInto(copy);
    // The same key as in ResolveInto, so this finds the framebuffer built there.
    RenderTargetSetup setup;
    setup.color[0] = copy;
    setup.depth = &m_NullDepth;
    GL().BindFramebuffer(GL_FRAMEBUFFER, GetFramebuffer(setup));
    return copy;
}

void RenderTargetsGLES20::DestroyResolvedCopy(uint32_t previousFramebuffer, RenderColorSurfaceGLES20* copy)
{
    if (copy == nullptr)
        return;
    // The old framebuffer is bound first, because DestroySurface deletes the copy's framebuffer
    // and restores the binding it finds on entry.
    GL().BindFramebuffer(GL_FRAMEBUFFER, previousFramebuffer);
    RenderSurfaceHandle handle = copy;
    DestroySurface(handle);
}

// Copies a rectangle of the current target to the lower left corner of the surface's texture.
// Surfaces without a texture and the back buffer are ignored.
void RenderTargetsGLES20::GrabIntoTexture(RenderSurfaceHandle surface, int x, int y, int width, int height)
{
    if (surface == nullptr || surface->backBuffer || surface->textureID == 0)
        return;
    // Binds a waiting target first, so the pixels come from the target last requested.
    Apply();
    const GLuint previous = GLuint(GetGLInteger(GL_FRAMEBUFFER_BINDING));
    const RenderSurfaceBase* current = m_Pending.color[0];
    RenderColorSurfaceGLES20* copy = nullptr;
    // glCopyTexSubImage2D cannot read a multisampled framebuffer. For a 1024x768 target, the
    // rectangle 0, 0, 1024, 768 is resolved straight into the texture, while a smaller one goes
    // through a temporary copy of the whole target.
    if (current != nullptr && current->samples >= 2 && GetDeviceCaps().hasAppleMultisample)
    {
        if (x == 0 && y == 0 && width == current->width && height == current->height)
        {
            ResolveInto(static_cast<RenderColorSurfaceGLES20*>(surface));
            GL().BindFramebuffer(GL_FRAMEBUFFER, previous);
            return;
        }
        copy = CreateResolvedCopy();
    }
    // Must come after CreateResolvedCopy, which puts its own texture on unit 0.
    m_Device.SetTexture(kShaderFragment, 0, 0, surface->textureID, kTexDim2D, 0.0f);
    GL().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GL().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    DestroyResolvedCopy(previous, copy);
}

namespace rendertargets_detail
{
// A fresh record of the display's (the given one, or a new one) with its texture ID named.
template <class Surface>
Surface* MakeDisplaySurface(Surface* surface, uint32_t glTexture, uint32_t renderbuffer, int width, int height,
                            int samples, bool isBackBuffer)
{
    // Null until Initialize has run. A record passed in is then neither changed nor freed.
    RenderTargetsGLES20* targets = GetRenderTargetsGLES2();
    if (targets == nullptr)
        return nullptr;
    // Read before the record is reset below. Keeping the old ID lets whoever holds it reach the
    // display's new GL texture, because only the name registered for the ID changes.
    const TextureID texture = surface != nullptr && surface->textureID != 0 ? surface->textureID
                                                                             : targets->CreateTextureIDForDisplay();
    if (surface == nullptr)
        surface = NewObject<Surface>(kMemGfxDevice);
    *surface = Surface();
    TextureNameMap::Register(texture, glTexture);
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->backBuffer = isBackBuffer;
    surface->renderbuffer = renderbuffer;
    return surface;
}
}

RenderColorSurfaceGLES20* CreateDisplayColorSurfaceGLES2(RenderColorSurfaceGLES20* surface, uint32_t glTexture,
                                                         uint32_t renderbuffer, int width, int height, bool is32Bit,
                                                         int samples, bool isBackBuffer)
{
    surface = MakeDisplaySurface(surface, glTexture, renderbuffer, width, height, samples, isBackBuffer);
    if (surface != nullptr)
    {
        surface->isColor = true;
        surface->format = is32Bit ? kRTFormatARGB32 : kRTFormatRGB565;
        surface->dimension = kTexDim2D;
    }
    return surface;
}

RenderDepthSurfaceGLES20* CreateDisplayDepthSurfaceGLES2(RenderDepthSurfaceGLES20* surface, uint32_t glTexture,
                                                         uint32_t renderbuffer, int width, int height, bool is32Bit,
                                                         int samples, bool isBackBuffer)
{
    surface = MakeDisplaySurface(surface, glTexture, renderbuffer, width, height, samples, isBackBuffer);
    if (surface != nullptr)
        surface->depthFormat = is32Bit ? kDepthFormat24 : kDepthFormat16;
    return surface;
}

// Frees the record alone. Unlike DestroySurface, it leaves the GL texture and renderbuffer to the
// display that owns them.
void FreeDisplaySurfaceGLES2(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (surface->isColor)
        DeleteObject(static_cast<RenderColorSurfaceGLES20*>(surface), kMemGfxDevice);
    else
        DeleteObject(static_cast<RenderDepthSurfaceGLES20*>(surface), kMemGfxDevice);
}

void RegisterDisplayFramebufferGLES2(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (RenderTargetsGLES20* targets = GetRenderTargetsGLES2())
        targets->RegisterDisplayFramebuffer(color, depth, framebuffer);
}

// Does nothing before Initialize. A missing surface is replaced by a null record, since
// SetBackBuffer takes references and copies from them.
void SetBackBufferGLES2(RenderColorSurfaceGLES20* color, RenderDepthSurfaceGLES20* depth)
{
    RenderTargetsGLES20* targets = GetRenderTargetsGLES2();
    if (targets == nullptr)
        return;
    targets->SetBackBuffer(color != nullptr ? *color : *targets->GetNullColor(),
                           depth != nullptr ? *depth : *targets->GetNullDepth());
}

// Lets MakeDisplaySurface, a free function, obtain an ID from the device this object belongs to.
TextureID RenderTargetsGLES20::CreateTextureIDForDisplay()
{
    return m_Device.CreateTextureID();
}
