// Texture uploads, readback and grabbing of the OpenGL ES 3.0 device: pixels
// into textures, and out of the bound target into memory or a render surface.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES3TextureUpload.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace gfxdevicegles30pixels_detail
{
// Gates ReadbackImage on framebuffer objects. The listed formats are all normalized fixed-point,
// which ReadPixels can return as GL_RGBA with GL_UNSIGNED_BYTE; float and integer formats fall to
// the default and are refused.
bool IsScreenshotFormat(uint32_t format)
{
    switch (format)
    {
    case GL_RGB8:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_R8:
    case GL_RG8:
    case GL_SRGB8:
    case GL_SRGB8_ALPHA8:
    case GL_RGB565: return true;
    default: return false;
    }
}

// Whether the bound system framebuffer is multisampled.
bool SystemFramebufferMultisampled()
{
    // Both values describe the framebuffer bound for drawing at the moment of the call, so this
    // has to run before a temporary framebuffer is bound, as it does in both callers.
    return GetGLInteger(GL_SAMPLE_BUFFERS) > 0 || GetGLInteger(GL_SAMPLES) > 1;
}

struct ChannelClass
{
    int channels; // 0: not classified
    bool alpha;
};

// Lets GrabIntoRenderTexture decide whether a direct copy is possible. A format missing here, such
// as GL_RGB8 or the sRGB ones, gets 0 channels, which costs only the shortcut: the grab then goes
// through a blit.
ChannelClass ClassifyFormat(uint32_t format)
{
    switch (format)
    {
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_RGBA16F:
    case GL_RGBA32F:
    case GL_RGBA32I: return { 4, true };
    case GL_RGB565:
    case GL_R11F_G11F_B10F: return { 3, false };
    case GL_RG16F:
    case GL_RG32F:
    case GL_RG32I: return { 2, false };
    case GL_R8:
    case GL_R16F:
    case GL_R32F:
    case GL_R32I: return { 1, false };
    default: return { 0, false };
    }
}

// The default colour format of the display when the system framebuffer is bound.
uint32_t DefaultColorFormat()
{
    // A zero back buffer format counts as unknown, and format index 0, the one GetDefaultRTFormat
    // returns, is used instead.
    const uint32_t format = GetBackBufferFormatGLES3();
    return format != 0 ? format : GetColorFormatGLES3(0);
}
}

using namespace gfxdevicegles30pixels_detail;

// The upload flags and the usage mode are left unnamed because this path does not use them.
void GfxDeviceGLES30::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data, int dataSize,
                                      int width, int height, int format, int mipCount, uint32_t, int skipMipLevels,
                                      int, int colorSpace)
{
    UploadTexture2DGLES3(*this, texture, dimension, data, dataSize, width, height, format, mipCount, skipMipLevels,
                         colorSpace);
}

// The colour space argument is ignored here, unlike in the full 2D and cube uploads.
void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int mipLevel, int x, int y,
                                             int width, int height, int format, int)
{
    UploadTextureSubData2DGLES3(*this, texture, data, mipLevel, x, y, width, height, format);
}

void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* data, int faceDataSize, int size, int format,
                                        int mipCount, uint32_t, int colorSpace)
{
    UploadTextureCubeGLES3(*this, texture, data, faceDataSize, size, format, mipCount, colorSpace);
}

void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int width, int height, int depth,
                                      int format, int mipCount, uint32_t)
{
    UploadTexture3DGLES3(*this, texture, data, width, height, depth, format, mipCount);
}

// Writes width * height * 4 bytes to rgba, which the caller must provide. Multisampled sources are
// resolved into a temporary framebuffer first, because ReadPixels fails on a multisampled one.
bool GfxDeviceGLES30::ReadbackImage(int x, int y, int width, int height, uint8_t* rgba)
{
    if (rgba == nullptr || width <= 0 || height <= 0 || x < 0 || y < 0)
        return false;
    if (m_ActiveFramebuffer != nullptr && m_ActiveFramebuffer->name != 0)
    {
        RenderSurfaceGLES30* color = m_ActiveFramebuffer->FirstColor();
        if (color == nullptr || !IsScreenshotFormat(color->internalFormat))
        {
            ErrorString("Active FBO is not compatible with screenshots");
            return false;
        }
        // The first colour surface need not sit in slot 0, so its own attachment is read; the max
        // keeps a negative index from naming a value below GL_COLOR_ATTACHMENT0.
        const GLenum readBuffer = GL_COLOR_ATTACHMENT0 + GLenum(std::max(m_ActiveFramebuffer->ColorIndexOf(color), 0));
        if (color->samples > 1)
        {
            // The temporary takes the source's exact internal format, since a multisample resolve
            // between different formats is a GL error.
            FramebufferGLES30* resolve =
                GetFramebufferManager().GetTemporaryFramebuffer(color->internalFormat, 0, color->width, color->height);
            const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
            // Only the draw binding changes, so the active framebuffer stays the blit's source and
            // the ReadBuffer call below applies to it.
            GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
            GL().DrawBuffers(1, &drawBuffer);
            GL().ReadBuffer(readBuffer);
            // A multisample resolve needs identical source and destination rectangles. Starting
            // both at the origin also keeps the pixels at their old coordinates, so x and y stay
            // valid for ReadPixels.
            GL().BlitFramebuffer(0, 0, x + width, y + height, 0, 0, x + width, y + height, GL_COLOR_BUFFER_BIT,
                                 GL_NEAREST);
            GL().BindFramebuffer(GL_READ_FRAMEBUFFER, resolve->name);
            GL().ReadBuffer(GL_COLOR_ATTACHMENT0);
            GL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            // Without this, later draws would land in the temporary framebuffer.
            RebindActive();
            return true;
        }
        GL().ReadBuffer(readBuffer);
    }
    else if (SystemFramebufferMultisampled())
    {
        // No surface record gives a size here, so the temporary is just large enough to reach the
        // far corner: x = 10 and width = 100 make it 110 wide.
        FramebufferGLES30* resolve =
            GetFramebufferManager().GetTemporaryFramebuffer(DefaultColorFormat(), 0, x + width, y + height);
        const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
        GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
        GL().DrawBuffers(1, &drawBuffer);
        GL().BlitFramebuffer(0, 0, x + width, y + height, 0, 0, x + width, y + height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        GL().BindFramebuffer(GL_READ_FRAMEBUFFER, resolve->name);
        GL().ReadBuffer(GL_COLOR_ATTACHMENT0);
        GL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        RebindActive();
        return true;
    }
    // Reached with a single-sampled source only: a framebuffer object whose read buffer was set
    // above, or the system framebuffer.
    GL().ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

bool GfxDeviceGLES30::ReadbackImageBuffer(ImageBuffer& image, int left, int bottom, int width, int height, int destX,
                                          int destY)
{
    // A rectangle that does not fit is refused, not clipped: destX = 60 with width = 50 needs 110
    // columns and fails on an image 100 wide. ReadbackImage checks left and bottom.
    if (!image.HasPixels() || width <= 0 || height <= 0 || destX < 0 || destY < 0
        || destX + width > image.GetWidth() || destY + height > image.GetHeight())
        return false;
    const bool rgba = image.GetFormat() == kTexFormatRGBA32;
    // ReadPixels writes rows back to back, so reading straight into the image works only if its
    // rows are exactly as long. A 64-pixel RGBA image has 256-byte rows: width 64 matches, while
    // width 32 gives 128 and takes the block below.
    if (rgba && destX == 0 && image.GetRowBytes() == width * 4)
        return ReadbackImage(left, bottom, width, height, image.GetRow(destY));
    std::vector<uint8_t, LabelledStlAllocator<uint8_t, kMemTempAlloc>> block(size_t(width) * size_t(height) * 4, 0);
    const bool read = ReadbackImage(left, bottom, width, height, block.data());
    if (read)
    {
        ImageBuffer source(width, height, width * 4, kTexFormatRGBA32, block.data());
        image.BlitAt(destX, destY, source);
    }
    return read;
}

// Copies the rectangle at x, y of the bound target to the origin of the colour surface; the depth
// handle is ignored.
void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int x, int y,
                                            int width, int height)
{
    RenderSurfaceGLES30* destination = static_cast<RenderSurfaceGLES30*>(colorHandle);
    if (destination == nullptr || width <= 0 || height <= 0)
        return;
    // OpenGL ES 3.0 does not allow a blit into a multisampled draw framebuffer.
    if (destination->samples >= 2)
    {
        ErrorString("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    if (destination->surfaceType == kSurfaceDummy)
        return;

    // The display's own framebuffer counts as the system one, whether the
    // display is framebuffer 0 or a framebuffer object of its own.
    const FramebufferGLES30* bound = m_ActiveFramebuffer != nullptr ? m_ActiveFramebuffer : m_DefaultFramebuffer;
    const bool fromDisplay = m_ActiveFramebuffer == nullptr || m_ActiveFramebuffer == m_DefaultFramebuffer;
    // Separate from fromDisplay: a display with a framebuffer object of its own sets both, and
    // then needs attachment names instead of GL_BACK.
    const bool boundIsObject = bound != nullptr && bound->name != 0;
    RenderSurfaceGLES30* source = bound != nullptr ? bound->FirstColor() : nullptr;
    uint32_t sourceFormat = 0;
    bool sourceMultisampled = false;
    if (boundIsObject)
    {
        sourceFormat = source != nullptr ? source->internalFormat : 0;
        sourceMultisampled = source != nullptr && source->samples > 1;
    }
    else
    {
        sourceFormat = DefaultColorFormat();
        sourceMultisampled = SystemFramebufferMultisampled();
    }
    // GL rejects blits between integer and non-integer colour, for example GL_RGBA32I to GL_RGBA8.
    if (IsIntegerFormatGLES3(sourceFormat) != IsIntegerFormatGLES3(destination->internalFormat))
    {
        ErrorString("GrabIntoRenderTexture(): Conversion between integer and non-integer RenderSurfaces is not "
                    "supported");
        return;
    }

    if (destination->surfaceType == kSurfaceRenderTexture2D && fromDisplay && !sourceMultisampled)
    {
        const ChannelClass from = ClassifyFormat(sourceFormat), to = ClassifyFormat(destination->internalFormat);
        // The copy may drop channels but cannot invent them: GL_RGBA8 to GL_RGB565 passes with 4
        // against 3, while GL_RGB565 to GL_RGBA8 fails and is blitted.
        if (from.channels != 0 && to.channels != 0 && from.channels >= to.channels && (from.alpha || !to.alpha))
        {
            SetTexture(kShaderFragment, 0, 0, destination->textureID, kTexDim2D, 0.0f);
            GL().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
            return;
        }
    }

    FramebufferGLES30* target = GetFramebufferManager().GetFramebuffer(MakeSetup(destination, nullptr));
    const GLenum drawBuffer = GL_COLOR_ATTACHMENT0;
    const int sourceIndex = !boundIsObject || source == nullptr ? 0 : std::max(bound->ColorIndexOf(source), 0);
    const GLenum readBuffer = boundIsObject ? GL_COLOR_ATTACHMENT0 + GLenum(sourceIndex) : GL_BACK;
    const int sourceWidth = !boundIsObject || source == nullptr ? x + width : source->width;
    const int sourceHeight = !boundIsObject || source == nullptr ? y + height : source->height;
    // A multisampled source can be blitted directly only with equal formats and equal rectangles.
    // The final blit lands at 0, 0, so x = 16 with width 64 would pair columns 16 to 80 with 0 to
    // 64; such grabs are resolved in place first.
    if (sourceMultisampled && (sourceFormat != destination->internalFormat || x != 0 || y != 0))
    {
        FramebufferGLES30* resolve =
            GetFramebufferManager().GetTemporaryFramebuffer(sourceFormat, 0, sourceWidth, sourceHeight);
        GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve->name);
        GL().ReadBuffer(readBuffer);
        GL().DrawBuffers(1, &drawBuffer);
        GL().BlitFramebuffer(0, 0, sourceWidth, sourceHeight, 0, 0, sourceWidth, sourceHeight, GL_COLOR_BUFFER_BIT,
                             GL_NEAREST);
        // The resolved copy becomes the source. Read and draw buffer selections belong to the
        // bound framebuffer, so they are set again after these binds.
        GL().BindFramebuffer(GL_READ_FRAMEBUFFER, resolve->name);
        GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        GL().ReadBuffer(GL_COLOR_ATTACHMENT0);
        GL().DrawBuffers(1, &drawBuffer);
    }
    else
    {
        GL().BindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        GL().DrawBuffers(1, &drawBuffer);
        GL().ReadBuffer(readBuffer);
    }
    GL().BlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    RebindActive();
    // The read buffer was changed on the source framebuffer itself, so it is set back once that
    // framebuffer is bound again.
    GL().ReadBuffer(boundIsObject ? GL_COLOR_ATTACHMENT0 : GL_BACK);
}
