/*
 * Turns sets of colour and depth surfaces into GL framebuffer objects, keeps them in a cache and
 * binds them for drawing. A setup is the cache key: GetFramebuffer looks it up or builds the
 * object, and BindFramebufferGLES3 later makes the record current. Keys and records hold plain
 * surface pointers, so the records that use a surface have to leave the cache before that surface
 * is deleted. The display functions wrap buffers made elsewhere as surfaces and reach the cache
 * through the installed device, doing no device work when that is not an OpenGL ES 3.0 one.
 */
#include "Runtime/GfxDevice/GLES/FramebufferGLES30.h"

#include <algorithm>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/TextureNameMap.h"

namespace framebuffergles30_detail
{
const char* StatusName(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS: return "INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "UNSUPPORTED";
    default: return "unknown error";
    }
}

// Null counts as a dummy, so a caller may dereference the surface after a false result.
bool IsDummy(const RenderSurfaceGLES30* surface)
{
    return surface == nullptr || surface->surfaceType == kSurfaceDummy;
}

// The record is freed in every case, but the GL object only when it was generated here: name 0 and
// a borrowed display name are left alone.
void DeleteFramebuffer(FramebufferGLES30* framebuffer)
{
    if (framebuffer->name != 0 && framebuffer->ownsName)
        GL().DeleteFramebuffers(1, &framebuffer->name);
    DeleteObject(framebuffer, kMemGfxDevice);
}

// The renderer is checked before the downcast, since the installed device may be of another class;
// callers treat null as nothing to do.
GfxDeviceGLES30* InstalledDeviceGLES3()
{
    GfxDevice* device = GetRealGfxDevice();
    return device != nullptr && device->GetRenderer() == kGfxRendererOpenGLES30 ? static_cast<GfxDeviceGLES30*>(device)
                                                                                : nullptr;
}

// A new surface of the display's: its texture ID (the previous surface's, or a
// new one) names the GL texture; a texture without storage, else the wrapped renderbuffer.
RenderSurfaceGLES30* MakeDisplaySurface(RenderSurfaceBase* previous, uint32_t glTexture, uint32_t renderbuffer,
                                        uint32_t format, int width, int height, int samples, bool isBackBuffer)
{
    GfxDevice* device = GetRealGfxDevice();
    TextureID texture = previous != nullptr ? previous->textureID : 0;
    if (texture == 0 && device != nullptr)
        texture = device->CreateTextureID();
    // A reused ID is registered again so that it leads to the new GL texture. Without a device and
    // a previous surface the ID stays 0 and nothing is registered.
    if (texture != 0)
        TextureNameMap::Register(texture, glTexture);
    RenderSurfaceGLES30* surface = nullptr;
    if (glTexture != 0)
        surface = NewObject<RenderTexture2DGLES30>(kMemGfxDevice, texture, format, width, height, true);
    else
    {
        surface = NewObject<RenderBufferGLES30>(kMemGfxDevice, format, width, height, samples, renderbuffer);
        // The renderbuffer's constructor takes no texture ID, so it is set afterwards; the texture
        // branch passes it in directly.
        surface->textureID = texture;
    }
    surface->backBuffer = isBackBuffer;
    return surface;
}
}

using namespace framebuffergles30_detail;

// Surfaces are ordered by address, which is enough for a map key. With colorCount 1, two setups
// that differ only in colors[1] are equivalent and share one record.
bool FramebufferSetupGLES30::operator<(const FramebufferSetupGLES30& other) const
{
    if (colorCount != other.colorCount)
        return colorCount < other.colorCount;
    if (depth != other.depth)
        return depth < other.depth;
    if (cubeFace != other.cubeFace)
        return cubeFace < other.cubeFace;
    for (int i = 0; i < colorCount && i < 4; ++i)
        if (colors[i] != other.colors[i])
            return colors[i] < other.colors[i];
    return false;
}

bool FramebufferSetupGLES30::Uses(const RenderSurfaceGLES30* surface) const
{
    if (surface == nullptr)
        return false;
    if (depth == surface)
        return true;
    for (int i = 0; i < colorCount && i < 4; ++i)
        if (colors[i] == surface)
            return true;
    return false;
}

// The result is the slot number, dummies included: for colours {A, dummy, B} surface B gives 2,
// matching GL_COLOR_ATTACHMENT0 + 2. Null gives -1 even when a slot is null.
int FramebufferGLES30::ColorIndexOf(const RenderSurfaceGLES30* surface) const
{
    for (int i = 0; i < setup.colorCount && i < 4; ++i)
        if (surface != nullptr && setup.colors[i] == surface)
            return i;
    return -1;
}

RenderSurfaceGLES30* FramebufferGLES30::FirstColor() const
{
    for (int i = 0; i < setup.colorCount && i < 4; ++i)
        if (!IsDummy(setup.colors[i]))
            return setup.colors[i];
    return nullptr;
}

FramebufferGLES30* FramebufferManagerGLES30::GetFramebuffer(const FramebufferSetupGLES30& setup, int64_t existingName)
{
    // On a hit existingName is ignored: a setup keeps the name it was first entered under until
    // its record leaves the cache.
    auto found = m_Framebuffers.find(setup);
    if (found != m_Framebuffers.end())
        return found->second;
    FramebufferGLES30* record = NewObject<FramebufferGLES30>(kMemGfxDevice);
    record->setup = setup;
    record->setup.colorCount = std::clamp(setup.colorCount, 0, 4);
    for (int i = record->setup.colorCount; i < 4; ++i)
        record->setup.colors[i] = nullptr;
    // The parameter is 64 bits wide so that -1 stays distinct from every 32-bit name, including 0
    // for the system framebuffer.
    if (existingName != -1)
    {
        record->name = uint32_t(existingName);
        record->ownsName = false;
    }
    else
    {
        // Attaching and checking need the new object bound, so the caller's binding is saved here
        // and put back afterwards.
        const GLuint previous = GLuint(GetGLInteger(GL_FRAMEBUFFER_BINDING));
        GL().GenFramebuffers(1, &record->name);
        GL().BindFramebuffer(GL_FRAMEBUFFER, record->name);
        // Dummies are skipped without closing the gap, so attachment i still belongs to slot i.
        for (int i = 0; i < record->setup.colorCount; ++i)
            if (!IsDummy(record->setup.colors[i]))
                record->setup.colors[i]->AttachColor(i, setup.cubeFace);
        if (record->setup.depth != nullptr)
            record->setup.depth->AttachDepth(setup.cubeFace);
        // An incomplete framebuffer is reported but still cached and returned; later requests for
        // the setup hit the cache and do not repeat the check.
        const GLenum status = GL().CheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE)
            ErrorString(FormatString("Framebuffer is not complete: %s", StatusName(status)));
        GL().BindFramebuffer(GL_FRAMEBUFFER, previous);
    }
    m_Framebuffers.emplace(record->setup, record);
    return record;
}

// The manager owns the buffer. The same format and size give the same pointer until ReleaseAll,
// which is what lets temporary framebuffers be found again.
RenderBufferGLES30* FramebufferManagerGLES30::GetSharedRenderBuffer(uint32_t internalFormat, int width, int height)
{
    const auto key = std::make_tuple(internalFormat, width, height);
    auto found = m_SharedRenderBuffers.find(key);
    if (found != m_SharedRenderBuffers.end())
        return found->second;
    RenderBufferGLES30* buffer = NewObject<RenderBufferGLES30>(kMemGfxDevice, internalFormat, width, height, 1, 0u);
    m_SharedRenderBuffers.emplace(key, buffer);
    return buffer;
}

// Two calls with the same formats and size, say 64 by 64, receive the same renderbuffers, hence an
// equal setup and the same cached record.
FramebufferGLES30* FramebufferManagerGLES30::GetTemporaryFramebuffer(uint32_t colorFormat, uint32_t depthFormat,
                                                                     int width, int height)
{
    FramebufferSetupGLES30 setup;
    if (colorFormat != 0)
    {
        setup.colorCount = 1;
        setup.colors[0] = GetSharedRenderBuffer(colorFormat, width, height);
    }
    if (depthFormat != 0)
        setup.depth = GetSharedRenderBuffer(depthFormat, width, height);
    return GetFramebuffer(setup);
}

// Without this, a new surface allocated at the old address would match a stale record. All entries
// are scanned because a surface can be in several setups; null matches none.
void FramebufferManagerGLES30::InvalidateSurface(const RenderSurfaceGLES30* surface)
{
    for (auto it = m_Framebuffers.begin(); it != m_Framebuffers.end();)
    {
        if (it->first.Uses(surface))
        {
            DeleteFramebuffer(it->second);
            it = m_Framebuffers.erase(it);
        }
        else
            ++it;
    }
}

// Framebuffers go before the renderbuffers their setups point to. Pointers handed out earlier are
// invalid afterwards; a second call finds empty maps.
void FramebufferManagerGLES30::ReleaseAll()
{
    for (auto& entry : m_Framebuffers)
        DeleteFramebuffer(entry.second);
    m_Framebuffers.clear();
    for (auto& entry : m_SharedRenderBuffers)
        DeleteObject(entry.second, kMemGfxDevice);
    m_SharedRenderBuffers.clear();
}

void FramebufferManagerGLES30::ForgetAll()
{
    // With name 0, DeleteFramebuffer skips its GL call but still frees the record.
    for (auto& entry : m_Framebuffers)
        entry.second->name = 0;
    for (auto& entry : m_SharedRenderBuffers)
        entry.second->Forget();
    ReleaseAll();
}

void BindFramebufferGLES3(FramebufferGLES30& framebuffer)
{
    const bool system = framebuffer.name == 0;
    std::vector<GLenum> drawBuffers, invalidate;
    FramebufferSetupGLES30& setup = framebuffer.setup;
    for (int j = 0; j < setup.colorCount && j < 4; ++j)
    {
        RenderSurfaceGLES30* color = setup.colors[j];
        if (color == nullptr)
            continue;
        drawBuffers.push_back(GL_COLOR_ATTACHMENT0 + GLenum(j));
        if (color->contentFlags & kSurfaceInvalidateOnBind)
        {
            // GL names the parts of the default framebuffer GL_COLOR, GL_DEPTH and GL_STENCIL, and
            // those of other framebuffers by attachment point.
            invalidate.push_back(system ? GL_COLOR : GL_COLOR_ATTACHMENT0 + GLenum(j));
            // Clearing the flag makes the invalidation happen once; the next bind keeps what has
            // been drawn since.
            color->contentFlags &= ~uint32_t(kSurfaceInvalidateOnBind);
        }
    }
    // One flag on the depth surface covers both depth and stencil.
    if (!IsDummy(setup.depth) && (setup.depth->contentFlags & kSurfaceInvalidateOnBind))
    {
        invalidate.push_back(system ? GL_DEPTH : GL_DEPTH_ATTACHMENT);
        invalidate.push_back(system ? GL_STENCIL : GL_STENCIL_ATTACHMENT);
        setup.depth->contentFlags &= ~uint32_t(kSurfaceInvalidateOnBind);
    }
    // The bind comes first because the two calls after it act on the bound framebuffer.
    GL().BindFramebuffer(GL_FRAMEBUFFER, framebuffer.name);
    GL().DrawBuffers(GLsizei(drawBuffers.size()), drawBuffers.data());
    if (!invalidate.empty())
        GL().InvalidateFramebuffer(GL_FRAMEBUFFER, GLsizei(invalidate.size()), invalidate.data());
}

RenderSurfaceBase* CreateDisplayColorSurfaceGLES3(RenderSurfaceBase* previous, uint32_t glTexture,
                                                  uint32_t renderbuffer, int width, int height, bool is32Bit,
                                                  int samples, bool isBackBuffer)
{
    RenderSurfaceGLES30* surface = MakeDisplaySurface(previous, glTexture, renderbuffer, GetColorFormatGLES3(is32Bit ? 0 : 4),
                                                      width, height, samples, isBackBuffer);
    // Only the colour path sets this; the depth path leaves the surface's own default.
    surface->isColor = true;
    return surface;
}

RenderSurfaceBase* CreateDisplayDepthSurfaceGLES3(RenderSurfaceBase* previous, uint32_t glTexture,
                                                  uint32_t renderbuffer, int width, int height, bool is32Bit,
                                                  int samples, bool isBackBuffer)
{
    return MakeDisplaySurface(previous, glTexture, renderbuffer, GetDepthFormatGLES3(is32Bit ? 2 : 1), width, height,
                              samples, isBackBuffer);
}

void FreeDisplaySurfaceGLES3(RenderSurfaceBase* surface)
{
    RenderSurfaceGLES30* owned = static_cast<RenderSurfaceGLES30*>(surface);
    if (owned == nullptr)
        return;
    // The device must drop its references while the surface still exists, so this precedes the
    // delete.
    if (GfxDeviceGLES30* device = InstalledDeviceGLES3())
        device->ForgetDisplaySurface(owned);
    DeleteObject(owned, kMemGfxDevice);
}

// The record made under this name does not own it, so emptying the cache leaves the display's
// framebuffer alive.
void RegisterDisplayFramebufferGLES3(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    if (GfxDeviceGLES30* device = InstalledDeviceGLES3())
        device->GetFramebufferManager().GetFramebuffer(
            device->MakeSetup(static_cast<RenderSurfaceGLES30*>(color), static_cast<RenderSurfaceGLES30*>(depth)),
            framebuffer);
}

void SetBackBufferGLES3(RenderSurfaceBase* color, RenderSurfaceBase* depth, bool bind)
{
    if (GfxDeviceGLES30* device = InstalledDeviceGLES3())
        device->SetDefaultFramebuffer(static_cast<RenderSurfaceGLES30*>(color), static_cast<RenderSurfaceGLES30*>(depth),
                                      bind);
}
