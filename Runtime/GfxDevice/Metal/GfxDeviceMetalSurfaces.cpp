// The Metal device's render surfaces (the colour and depth buffers of render
// textures, registered under their texture IDs so they can be sampled), the
// render targets, multisample resolves, and the read-backs: screenshots,
// images read from the bound target and grabs into render textures. A
// read-back ends the pass, commits the frame's command buffer so far, waits
// for it and goes on in a new one.

#include <algorithm>
#include <vector>

#include "Platform/Metal/Descriptors.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalPixelFormats.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace
{
// Creates the textures behind render surfaces, switches between render targets and copies their
// pixels back out. A surface record holds a main texture and a second one, which is the
// single-sample resolve for multisampled colour and the separate stencil for depth. The read-backs
// go through ReadPixels, which ends the pass, waits for the GPU and leaves no command buffer, so
// after a success its callers acquire a new one. The current targets, pass state and command
// buffer live in the shared frame state, and the cached device state is invalidated whenever the
// encoder changes under it.
RenderSurfaceMetal* AsMetal(RenderSurfaceHandle surface) { return static_cast<RenderSurfaceMetal*>(surface); }

// The descriptor a surface's texture is made from.
mtl::TextureDescriptor SurfaceDescriptor(const RenderSurfaceMetal& record, TextureDimension dimension,
                                         uint32_t pixelFormat)
{
    mtl::TextureDescriptor descriptor = mtl::TextureDescriptor::New(GetMetalFrameState().classes.textureDescriptor);
    if (dimension == kTexDimCube)
        descriptor.SetTextureType(mtl::kTextureTypeCube);
    else
        descriptor.SetTextureType(record.samples < 2 ? mtl::kTextureType2D : mtl::kTextureType2DMultisample);
    // A negative size would wrap to a huge number in the unsigned conversion, so it is raised to 0
    // first.
    descriptor.SetWidth(uint64_t(std::max(record.width, 0)));
    descriptor.SetHeight(uint64_t(std::max(record.height, 0)));
    descriptor.SetDepth(1);
    descriptor.SetPixelFormat(pixelFormat);
    descriptor.SetArrayLength(1);
    const bool mipmapped = (record.flags & kSurfaceCreateMipmap) != 0;
    descriptor.SetMipmapLevelCount(mipmapped ? uint64_t(CalculateMipMapCount3D(record.width, record.height, 1)) : 1);
    // At most four samples are used: a request for 8 gets a multisample texture with 4.
    descriptor.SetSampleCount(uint64_t(std::min(record.samples, 4)));
    return descriptor;
}

mtl::Texture NewSurfaceTexture(const mtl::TextureDescriptor& descriptor)
{
    // Format 0 is Metal's invalid format, for which no texture can be made. The result is then
    // empty, and callers have to test it before use.
    return descriptor.PixelFormat() != 0 ? GetMetalFrameState().device.NewTexture(descriptor) : mtl::Texture();
}

// The surface's texture from the descriptor, registered under its texture ID.
void CreateSurfaceTexture(RenderSurfaceMetal& record, const mtl::TextureDescriptor& descriptor)
{
    record.texture = NewSurfaceTexture(descriptor);
    // Clears the second texture, so the creators fill it in only after this call.
    record.secondTexture = mtl::Texture();
    if (record.textureID != 0 && record.texture)
        SetNativeTextureObject(record.textureID, record.texture);
}

// Called when a pass is cut short in mid-frame: what was drawn has to be stored and then loaded
// again by the pass that continues, or the picture so far would be lost. Null is accepted because
// a target may have no depth.
void KeepContents(RenderSurfaceMetal* surface)
{
    if (surface == nullptr)
        return;
    surface->loadState = RenderSurfaceMetal::kLoadContents;
    surface->storeState = RenderSurfaceMetal::kStoreContents;
}

// The frame's work so far runs to its end before anything is read.
void FinishWorkSoFar()
{
    MetalFrameState& frame = GetMetalFrameState();
    // Makes sure there is a buffer to commit even if nothing was recorded yet. Any open encoder
    // must have been ended before this, since Metal does not allow a commit with one open.
    AcquireCommandBufferMTL();
    frame.commandBuffer.Commit();
    frame.commandBuffer.WaitUntilCompleted();
    // A committed buffer takes no more commands, so the handle is dropped and the caller has to
    // acquire another before encoding again.
    frame.commandBuffer = mtl::CommandBuffer();
}
}  // namespace

RenderSurfaceHandle GfxDeviceMetal::CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int,
                                                             TextureDimension dimension, int colorFormat,
                                                             uint32_t createFlags)
{
    const uint32_t pixelFormat = GetColorSurfacePixelFormat(colorFormat, (createFlags & kSurfaceCreateSRGB) != 0);
    RenderSurfaceMetal* record =
        InitRenderSurface(nullptr, true, texture, MetalSurfaceSize{width, height, samples, false}, createFlags);
    // A placeholder is handed back as it is, without any texture.
    if (record->IsPlaceholder())
        return record;
    const mtl::TextureDescriptor descriptor = SurfaceDescriptor(*record, dimension, pixelFormat);
    CreateSurfaceTexture(*record, descriptor);
    // A multisampled surface needs a single-sample texture to resolve into. With 4 samples, the
    // main texture holds 4 per pixel and the second is a plain 2D copy of the descriptor with 1.
    if (record->samples > 1)
    {
        mtl::TextureDescriptor resolve = descriptor.Copy();
        resolve.SetSampleCount(1);
        resolve.SetTextureType(mtl::kTextureType2D);
        record->secondTexture = NewSurfaceTexture(resolve);
    }
    return record;
}

RenderSurfaceHandle GfxDeviceMetal::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, int depthFormat,
                                                             uint32_t createFlags)
{
    RenderSurfaceMetal* record =
        InitRenderSurface(nullptr, false, texture, MetalSurfaceSize{width, height, samples, false}, createFlags);
    if (record->IsPlaceholder())
        return record;
    const mtl::TextureDescriptor descriptor =
        SurfaceDescriptor(*record, dimension, GetDepthSurfacePixelFormat(depthFormat));
    CreateSurfaceTexture(*record, descriptor);
    // Zero means the depth format needs no separate stencil texture. Otherwise the copied
    // descriptor gives the stencil the same size and sample count as the depth, as attachments of
    // one pass require.
    if (const uint32_t stencil = GetStencilSurfacePixelFormat(depthFormat))
    {
        mtl::TextureDescriptor stencilDescriptor = descriptor.Copy();
        stencilDescriptor.SetPixelFormat(stencil);
        record->secondTexture = NewSurfaceTexture(stencilDescriptor);
    }
    return record;
}

void GfxDeviceMetal::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    RenderSurfaceMetal* record = AsMetal(surface);
    // The back buffer's records belong to the frame state and are not destroyed here; the caller's
    // handle then stays as it was. For other surfaces it is set to null at the end.
    if (record == nullptr || record->backBuffer)
        return;
    if (record->textureID != 0)
    {
        DeleteTexture(record->textureID);
        RemoveNativeTextureObject(record->textureID);
    }
    DestroySurfaceMTL(record);
    surface = nullptr;
}

// Returns true only if the targets changed. Counts above 4 are cut to 4, and a face of -1 becomes
// 0.
bool GfxDeviceMetal::SetRenderTargets(int count, const RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                      int mipLevel, int cubeFace)
{
    MetalRenderTargets targets;
    targets.count = std::clamp(count, 0, 4);
    for (int i = 0; i < targets.count; ++i)
        targets.colors[i] = AsMetal(colors[i]);
    targets.depth = AsMetal(depth);
    targets.mipLevel = mipLevel;
    targets.face = std::clamp(cubeFace, 0, 5);
    if (targets == GetMetalFrameState().targets)
        return false;
    ++m_Stats.counters.renderTargetChanges;
    // The new targets mean a new encoder that knows none of the old state, so programs, textures
    // and buffers have to be set again after a change.
    InvalidateState();
    SetRenderTargetsMTL(targets);
    return true;
}

// No pixels are copied: the destination takes over the source's resolve texture, and its ID is
// registered anew so that sampling finds that texture. Both records name the same texture
// afterwards.
void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    RenderSurfaceMetal* from = AsMetal(source);
    RenderSurfaceMetal* to = AsMetal(destination);
    if (from == nullptr || to == nullptr)
        return;
    // The resolve itself happens when the pass that drew the source ends.
    to->texture = from->secondTexture;
    if (to->textureID != 0 && to->texture)
        SetNativeTextureObject(to->textureID, to->texture);
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < 4 ? GetMetalFrameState().targets.colors[index] : nullptr;
}

RenderSurfaceHandle GfxDeviceMetal::GetActiveRenderDepthSurface() const { return GetMetalFrameState().targets.depth; }

int GfxDeviceMetal::GetBackBufferHeight() const
{
    // The texture's own height wins; the recorded one serves only while there is no texture.
    const RenderSurfaceMetal& color = GetMetalFrameState().backBufferColor;
    return color.texture ? int(color.texture.Height()) : color.height;
}

// ---- read-backs ----

bool GfxDeviceMetal::ReadPixels(RenderSurfaceMetal* surface, int x, int y, int width, int height, MetalReadback& image)
{
    // The second texture is preferred because the CPU cannot read a multisampled one. This holds
    // for colour surfaces; on a depth surface the second texture is the stencil.
    const mtl::Texture texture = surface == nullptr       ? mtl::Texture()
                                 : surface->secondTexture ? surface->secondTexture
                                                          : surface->texture;
    if (!texture)
        return false;
    const int surfaceHeight = int(texture.Height());
    // The sums are made in 64 bits so that a large x or y cannot overflow past the check. On a
    // target 100 rows high, y 90 with height 20 gives 110 and is refused. A refusal comes before
    // the pass is touched, so drawing can go on undisturbed.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || int64_t(x) + width > int64_t(texture.Width()) ||
        int64_t(y) + height > surfaceHeight)
    {
        ErrorString(FormatString("Metal: a read-back of %d x %d at (%d, %d) passes the target's edge", width, height,
                                 x, y));
        return false;
    }
    MetalFrameState& frame = GetMetalFrameState();
    KeepContents(frame.targets.colors[0]);
    KeepContents(frame.targets.depth);
    // Through the pass's own end, so that the next draw opens a pass again (and loads what is there).
    EndRenderPassMTL();
    FinishWorkSoFar();
    image.format = MetalPixelFormatToImageFormat(texture.PixelFormat());
    image.width = width;
    image.height = height;
    image.rowBytes = int(ComputeTextureRowSize(width, image.format));
    image.pixels.assign(size_t(image.rowBytes) * size_t(height), 0);
    // The engine counts rows from the bottom, Metal from the top.
    const mtl::Region region = mtl::Region::Make2D(uint64_t(x), uint64_t(surfaceHeight - y - height), uint64_t(width),
                                                   uint64_t(height));
    // Reads only after the wait above, when the GPU has finished writing. With 1080 rows, y 10 and
    // height 100, the region starts at Metal's row 970. The rows arrive top first, so callers that
    // want the bottom row first flip them.
    texture.GetBytes(image.pixels.data(), uint64_t(image.rowBytes), region, 0);
    return true;
}

// Reads the back buffer, whichever targets are set. The output must hold width * height * 4 bytes
// and is filled with the bottom row first, converted to RGBA32.
bool GfxDeviceMetal::ReadbackImage(int x, int y, int width, int height, uint8_t* rgba)
{
    if (rgba == nullptr)
        return false;
    MetalReadback image;
    if (!ReadPixels(&GetMetalFrameState().backBufferColor, x, y, width, height, image))
        return false;
    ImageBuffer source(width, height, image.rowBytes, image.format, image.pixels.data());
    source.FlipVertically();
    ImageBuffer(width, height, width * 4, kTexFormatRGBA32, rgba).BlitFrom(source, kBlitNone);
    AcquireCommandBufferMTL();
    return true;
}

bool GfxDeviceMetal::ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                                         int destY)
{
    // The rectangle must fit inside the destination image, since the pixels go straight into a
    // part of it. This is checked first, so a bad request does not cost a GPU wait.
    if (!image.HasPixels() || width <= 0 || height <= 0 || destX < 0 || destY < 0 ||
        destX + width > image.GetWidth() || destY + height > image.GetHeight())
        return false;
    MetalReadback read;
    if (!ReadPixels(GetMetalFrameState().targets.colors[0], left, bottom, width, height, read))
        return false;
    ImageBuffer source(width, height, read.rowBytes, read.format, read.pixels.data());
    source.FlipVertically();
    image.GetSubImage(destX, destY, width, height).BlitFrom(source, kBlitNone);
    // The old encoder is gone, so the next draw has to begin a pass and send all its state again.
    GetMetalFrameState().passState = kMetalPassNotBegun;
    AcquireCommandBufferMTL();
    InvalidateState();
    return true;
}

void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle, int x, int y, int width,
                                           int height)
{
    MetalFrameState& frame = GetMetalFrameState();
    // Without an open pass there is no encoder to end, and nothing is grabbed.
    if (frame.passState != kMetalPassOpen)
        return;
    RenderSurfaceMetal* current = frame.targets.colors[0];
    RenderSurfaceMetal* into = AsMetal(color);
    if (current == nullptr || into == nullptr || width <= 0 || height <= 0)
        return;
    const mtl::Texture source = current->secondTexture ? current->secondTexture : current->texture;
    mtl::Texture destination = into->texture;
    if (!source || !destination)
        return;
    // Equal formats can be copied on the GPU without waiting. Different ones go through the CPU,
    // since a Metal blit does not convert pixels.
    if (source.PixelFormat() == destination.PixelFormat())
    {
        KeepContents(current);
        KeepContents(frame.targets.depth);
        // A command buffer allows one open encoder at a time, so the render encoder ends before
        // the blit encoder is made. Ending it also completes a multisample resolve, which the copy
        // then reads.
        frame.renderEncoder.EndEncoding();
        frame.renderEncoder = mtl::RenderCommandEncoder();
        mtl::BlitCommandEncoder blit = frame.commandBuffer.NewBlitCommandEncoder();
        blit.CopyFromTexture(source, 0, 0, mtl::Origin{uint64_t(std::max(x, 0)), uint64_t(std::max(y, 0)), 0},
                             mtl::Size{uint64_t(width), uint64_t(height), 1}, destination, 0, 0, mtl::Origin{0, 0, 0});
        blit.EndEncoding();
    }
    else
    {
        MetalReadback read;
        if (ReadPixels(current, x, y, width, height, read))
        {
            // Converted to what the destination holds, so its rows carry its own layout.
            const int format = MetalPixelFormatToImageFormat(destination.PixelFormat());
            OwnedImageBuffer converted(width, height, format);
            converted.BlitFrom(ImageBuffer(width, height, read.rowBytes, read.format, read.pixels.data()), kBlitNone);
            const uint64_t rowBytes = uint64_t(converted.GetRowBytes());
            // Written by the CPU at once, not through a command buffer. The row size is that of
            // the converted image, because the destination's pixels may differ in size from those
            // read.
            destination.ReplaceRegion(mtl::Region::Make2D(0, 0, uint64_t(width), uint64_t(height)), 0, 0,
                                      converted.GetImageData(), rowBytes, rowBytes * uint64_t(height));
            AcquireCommandBufferMTL();
        }
    }
    frame.passState = kMetalPassNotBegun;
    InvalidateState();
}
