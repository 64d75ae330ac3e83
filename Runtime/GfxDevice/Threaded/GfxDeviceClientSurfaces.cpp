// The command-stream client's render surfaces and read-backs.

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

using namespace gfxstream;

// Render surfaces -------------------------------------------------------------------------------

RenderSurfaceHandle GfxDeviceClient::RealSurface(RenderSurfaceHandle surface) const
{
    if (surface == nullptr)
        return nullptr;
    if (surface == m_BackBufferColorProxy.get())
        return m_RealDevice->GetBackBufferColorSurface();
    if (surface == m_BackBufferDepthProxy.get())
        return m_RealDevice->GetBackBufferDepthSurface();
    return static_cast<ClientRenderSurface*>(surface)->real;
}

RenderSurfaceHandle GfxDeviceClient::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                              int depth, TextureDimension dimension, int colorFormat,
                                                              uint32_t createFlags)
{
    ClientRenderSurface* surface = new ClientRenderSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->flags = createFlags;
    surface->isColor = true;
    if (!m_Serializing)
    {
        surface->real = m_RealDevice->CreateRenderColorSurface(texture, width, height, samples, depth, dimension,
                                                               colorFormat, createFlags);
        return surface;
    }
    GfxCmdColorSurface value = Zeroed<GfxCmdColorSurface>();
    value.textureID = int64_t(texture);
    value.width = width;
    value.height = height;
    value.samples = samples;
    value.depth = depth;
    value.dimension = dimension;
    value.format = colorFormat;
    value.createFlags = int32_t(createFlags);
    WriteCommand(kGfxCmdCreateRenderColorSurface);
    WritePointer(Stream(), surface);
    Write(Stream(), value);
    Submit();
    return surface;
}

RenderSurfaceHandle GfxDeviceClient::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                              TextureDimension dimension, int depthFormat,
                                                              uint32_t createFlags)
{
    ClientRenderSurface* surface = new ClientRenderSurface();
    surface->textureID = texture;
    surface->width = width;
    surface->height = height;
    surface->samples = samples;
    surface->flags = createFlags;
    if (!m_Serializing)
    {
        surface->real = m_RealDevice->CreateRenderDepthSurface(texture, width, height, samples, dimension,
                                                               depthFormat, createFlags);
        return surface;
    }
    GfxCmdDepthSurface value = Zeroed<GfxCmdDepthSurface>();
    value.textureID = int64_t(texture);
    value.width = width;
    value.height = height;
    value.samples = samples;
    value.dimension = dimension;
    value.depthFormat = depthFormat;
    value.createFlags = int32_t(createFlags);
    WriteCommand(kGfxCmdCreateRenderDepthSurface);
    WritePointer(Stream(), surface);
    Write(Stream(), value);
    Submit();
    return surface;
}

void GfxDeviceClient::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    ClientRenderSurface* proxy = static_cast<ClientRenderSurface*>(surface);
    // The caller's handle is cleared at once, also when the render thread destroys the proxy later.
    surface = nullptr;
    if (proxy == nullptr || proxy == m_BackBufferColorProxy.get() || proxy == m_BackBufferDepthProxy.get())
        return;
    for (RenderSurfaceHandle& active : m_ActiveColors)
        if (active == proxy)
            active = nullptr;
    if (m_ActiveDepth == proxy)
        m_ActiveDepth = nullptr;
    if (!m_Serializing)
    {
        if (proxy->real != nullptr)
            m_RealDevice->DestroyRenderSurface(proxy->real);
        delete proxy;
        return;
    }
    WriteCommand(kGfxCmdDestroyRenderSurface);
    WritePointer(Stream(), proxy);
    Submit();
}

bool GfxDeviceClient::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                       int mipLevel, int cubeFace)
{
    if (count < 0 || count > 4)
    {
        ErrorString("SetRenderTargets: more than 4 colour targets refused");
        return false;
    }
    bool changed = m_ActiveDepth != depth;
    for (int i = 0; i < 4; ++i)
    {
        RenderSurfaceHandle next = i < count && colors != nullptr ? colors[i] : nullptr;
        changed = changed || m_ActiveColors[i] != next;
        m_ActiveColors[i] = next;
    }
    m_ActiveDepth = depth;
    // Told once per binding; the binding goes on as asked.
    const RenderSurfaceHandle first = m_ActiveColors[0];
    if (first != nullptr && !first->backBuffer && depth != nullptr &&
        (first->width != depth->width || first->height != depth->height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");
    if (!m_Serializing)
    {
        RenderSurfaceHandle realColors[4] = {};
        for (int i = 0; i < count; ++i)
            realColors[i] = RealSurface(colors[i]);
        return m_RealDevice->SetRenderTargets(count, realColors, RealSurface(depth), mipLevel, cubeFace);
    }
    GfxCmdRenderTargets value = Zeroed<GfxCmdRenderTargets>();
    for (int i = 0; i < count; ++i)
        value.colors[i] = Address(colors[i] == m_BackBufferColorProxy.get() ? nullptr : colors[i]);
    value.depth = Address(depth == m_BackBufferDepthProxy.get() ? nullptr : depth);
    value.count = count;
    value.mipLevel = mipLevel;
    value.face = cubeFace;
    WriteCommand(kGfxCmdSetRenderTargets);
    Write(Stream(), value);
    Submit();
    return changed;
}

RenderSurfaceHandle GfxDeviceClient::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < 4 ? m_ActiveColors[index] : nullptr;
}

int GfxDeviceClient::GetBackBufferHeight() const
{
    if (m_RealDevice == nullptr)
        return 0;
    // Threaded: as the real device answered when the render thread last gave it back.
    return m_Threaded ? m_BackBufferHeight : m_RealDevice->GetBackBufferHeight();
}

bool GfxDeviceClient::IsRenderTargetSizeSupported(int width, int height) const
{
    return m_RealDevice != nullptr ? m_RealDevice->IsRenderTargetSizeSupported(width, height)
                                   : GfxDevice::IsRenderTargetSizeSupported(width, height);
}

int GfxDeviceClient::GetDefaultRTFormat() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultRTFormat() : GfxDevice::GetDefaultRTFormat();
}

int GfxDeviceClient::GetDefaultHDRRTFormat() const
{
    return m_RealDevice != nullptr ? m_RealDevice->GetDefaultHDRRTFormat() : GfxDevice::GetDefaultHDRRTFormat();
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    if (!m_Serializing)
    {
        m_RealDevice->ResolveColorSurface(RealSurface(source), RealSurface(destination));
        return;
    }
    WriteCommand(kGfxCmdResolveColorSurface);
    WritePointer(Stream(), source);
    WritePointer(Stream(), destination);
    Submit();
}

void GfxDeviceClient::DiscardContents(RenderSurfaceHandle surface)
{
    if (!m_Serializing)
    {
        if (RenderSurfaceHandle real = RealSurface(surface))
            m_RealDevice->DiscardContents(real);
        return;
    }
    WriteCommand(kGfxCmdDiscardContents);
    WritePointer(Stream(), surface);
    Submit();
}

void GfxDeviceClient::SetStereoTarget(int eye)
{
    if (!m_Serializing)
    {
        m_RealDevice->SetStereoTarget(eye);
        return;
    }
    WriteCommand(kGfxCmdSetStereoTarget);
    Write(Stream(), int32_t(eye));
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (!m_Serializing)
    {
        m_RealDevice->ResolveDepthIntoTexture(RealSurface(color), RealSurface(depth));
        return;
    }
    WriteCommand(kGfxCmdResolveDepthIntoTexture);
    WritePointer(Stream(), color);
    WritePointer(Stream(), depth);
    Submit();
}

void GfxDeviceClient::SetSurfaceFlags(RenderSurfaceHandle surface, uint32_t flags, uint32_t keepMask)
{
    if (surface != nullptr)
        surface->flags = (surface->flags & keepMask) | flags;
    if (!m_Serializing)
    {
        if (RenderSurfaceHandle real = RealSurface(surface))
            m_RealDevice->SetSurfaceFlags(real, flags, keepMask);
        return;
    }
    GfxCmdSurfaceFlags value = Zeroed<GfxCmdSurfaceFlags>();
    value.surface = Address(surface);
    value.setFlags = int32_t(flags);
    value.keepMask = int32_t(keepMask);
    WriteCommand(kGfxCmdSetRenderSurfaceFlags);
    Write(Stream(), value);
    Submit();
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y,
                                            int width, int height)
{
    IncrementGrabCount();
    if (!m_Serializing)
    {
        m_RealDevice->GrabIntoRenderTexture(RealSurface(color), RealSurface(depth), x, y, width, height);
        return;
    }
    GfxCmdGrab value = Zeroed<GfxCmdGrab>();
    value.color = Address(color);
    value.depth = Address(depth);
    value.x = x;
    value.y = y;
    value.width = width;
    value.height = height;
    WriteCommand(kGfxCmdGrabIntoRenderTexture);
    Write(Stream(), value);
    Submit();
}

// Read-backs ------------------------------------------------------------------------------------

bool GfxDeviceClient::ReadbackImage(int x, int y, int width, int height, uint8_t* rgba)
{
    if (!m_Serializing)
        return m_RealDevice->ReadbackImage(x, y, width, height, rgba);
    if (RefuseWhileRecording("ReadbackImage"))
        return false;
    bool result = false;
    GfxCmdCaptureScreenshot value = Zeroed<GfxCmdCaptureScreenshot>();
    value.x = x;
    value.y = y;
    value.width = width;
    value.height = height;
    value.rgba = Address(rgba);
    value.resultByte = Address(&result);
    WriteCommand(kGfxCmdCaptureScreenshot);
    Write(Stream(), value);
    return WaitForAnswer() && result;
}

bool GfxDeviceClient::ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                                          int destY)
{
    if (!m_Serializing)
        return m_RealDevice->ReadbackImageBuffer(image, left, bottom, width, height, destX, destY);
    if (RefuseWhileRecording("ReadbackImage"))
        return false;
    bool result = false;
    GfxCmdReadbackImage value = Zeroed<GfxCmdReadbackImage>();
    value.image = Address(&image);
    value.left = left;
    value.bottom = bottom;
    value.width = width;
    value.height = height;
    value.destX = destX;
    value.destY = destY;
    value.resultByte = Address(&result);
    WriteCommand(kGfxCmdReadbackImage);
    Write(Stream(), value);
    return WaitForAnswer() && result;
}
