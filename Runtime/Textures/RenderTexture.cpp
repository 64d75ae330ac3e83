/*
 * Manages textures that the device renders into: their stored settings, their colour, depth and
 * resolve surfaces, and which of them is bound. Loading reads and checks the fields, AwakeFromLoad
 * brings them into range and links the object into a global list, and Create turns them into
 * device surfaces. Binding runs from SetActive through GetUsable, which creates surfaces on
 * demand, to SetActiveSurfaces, which resolves multisampled targets that are being left. While
 * surfaces exist the setters refuse changes, so Release must come first. ReleaseAll walks the
 * global list and frees the surfaces of each texture in it.
 */
#include "Runtime/Textures/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Modules/ActiveColorSpace.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/TextureSize.h"

namespace rendertexture_detail
{
// Bounds the byte table below and the formats accepted from stored data. Which formats a device
// can render to is a separate question, answered by IsFormatSupported.
constexpr int kFormatCount = 21;
constexpr int kLargestStoredSide = 16384;
constexpr uint32_t kDepthOptionSurfaceFlag = 0x20;
constexpr uint32_t kDiscardSurfaceFlag = 2;

// Bytes per pixel by render-texture format; the depth formats hold no colour values.
const int kBytesPerPixel[kFormatCount] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};

// Head of a doubly linked list threaded through m_Next and m_Previous of the textures themselves.
RenderTexture* g_AllRenderTextures = nullptr;

// Exactly 1 counts as linear, so the -1 of missing settings gives false.
bool IsLinearProject()
{
    return PlayerSettingsIntOrMinusOne() == 1;
}

// True when the device can use the depth buffer itself as the texture. Create then attaches the
// main texture id to the depth surface and gives the colour surface no storage.
bool IsNativeDepth(int format)
{
    const DeviceCaps& caps = GetDeviceCaps();
    return (format == kRTFormatShadowMap && caps.hasNativeShadowMaps) || (format == kRTFormatDepth && caps.hasDepthTexture);
}

bool IsFormatSupported(int format)
{
    if (format < 0 || format >= kFormatCount)
        return false;
    // The capability array has its own length, so a format known to the byte table may still lie
    // past its end and is then reported as unsupported.
    return format < kRenderTextureFormatCount ? GetDeviceCaps().renderTargetFormatSupported[format] : false;
}

// A null surface and the back buffer both count as "not a render texture".
bool IsRenderTextureSurface(RenderSurfaceHandle surface)
{
    return surface != nullptr && !surface->backBuffer;
}

int MipCountForSize(int width, int height)
{
    return CalculateMipMapCount3D(width, height, 1);
}

void RegisterClass()
{
    // The base class has to be registered first, as the next call names it as the parent.
    RegisterBaseClassIfMissing(kTextureClassID);
    Object::RegisterClass(kRenderTextureClassID, kTextureClassID, "RenderTexture", sizeof(RenderTexture),
                          ProduceObject<RenderTexture>, false);
}
}

using namespace rendertexture_detail;

// Estimates bytes for one sample. For 256 x 256 at 4 bytes per pixel with mipmaps: 262144 + 87381
// = 349525 for colour; depth format 2 adds 65536 x 4 = 262144, which makes 611669. The depth part
// is not multiplied by cube faces or volume depth.
int64_t ComputeRenderTextureMemorySize(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                       int dimension, bool mipMap)
{
    const DeviceCaps& caps = GetDeviceCaps();
    int64_t bytes = colorFormat >= 0 && colorFormat < kFormatCount ? kBytesPerPixel[colorFormat] : 4;
    // With native depth the image lives in the depth buffer, which is counted separately below.
    if ((colorFormat == kRTFormatDepth && caps.hasDepthTexture) ||
        (colorFormat == kRTFormatShadowMap && caps.hasNativeShadowMaps))
        bytes = 0;
    // Widened before multiplying: 16384 x 16384 pixels of 16 bytes come to 2^32, more than an int
    // holds.
    const int64_t pixels = int64_t(width) * int64_t(height);
    int64_t color = bytes * pixels;
    if (dimension == kTexDimCube)
        color *= 6;
    else if (dimension == kTexDim3D)
        color *= volumeDepth;
    // Each level has a quarter of the pixels of the one above, and 1/4 + 1/16 + ... approaches
    // 1/3.
    if (mipMap && caps.hasRenderTextureMipmaps)
        color += color / 3;
    static const int kDepthBytes[3] = {0, 2, 4};
    return color + pixels * kDepthBytes[std::clamp(depthFormat, 0, 2)];
}

RenderTexture::RenderTexture(MemoryLabel label) : Texture(label)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // Reserved for the whole life of the object, even if no depth texture is ever made; the
    // destructor gives it back.
    m_DepthTexID = NewTextureID();
}

RenderTexture::~RenderTexture()
{
    // Surfaces go first, while the ids they were created with are still reserved. Unlinking keeps
    // the global list from holding a dangling pointer.
    Release();
    UnlinkFromList();
    FreeTextureID(m_DepthTexID);
}

void RenderTexture::LinkIntoList()
{
    // AwakeFromLoad can run more than once on the same object; leaving the list first keeps it
    // from being entered twice.
    UnlinkFromList();
    m_Next = g_AllRenderTextures;
    if (m_Next != nullptr)
        m_Next->m_Previous = this;
    m_Previous = nullptr;
    g_AllRenderTextures = this;
    m_Linked = true;
}

void RenderTexture::UnlinkFromList()
{
    // The pointers alone cannot tell: a texture that is the sole entry has two null neighbours,
    // just like one outside the list. Without the flag, unlinking an outsider would reset the list
    // head and lose the other entries.
    if (!m_Linked)
        return;
    if (m_Previous != nullptr)
        m_Previous->m_Next = m_Next;
    else
        g_AllRenderTextures = m_Next;
    if (m_Next != nullptr)
        m_Next->m_Previous = m_Previous;
    m_Previous = m_Next = nullptr;
    m_Linked = false;
}

bool RenderTexture::IsEnabled()
{
    return GetDeviceCaps().hasRenderTextures && GetGfxDevice() != nullptr;
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    NotifyUVScaleChanged();
    // A zero side has no reciprocal, so the previous texel size stays. A width of 256 gives
    // 0.00390625.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
}

// Brings loaded or default fields into a usable range before anything reads them. It creates no
// surfaces; that waits for Create or the first use.
void RenderTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    // Cube faces are square. This comes before the power-of-two test so that the test sees the
    // final height.
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    // Repeat wrapping is kept for power-of-two sizes alone.
    if ((!IsPowerOfTwoSize(m_Width) || !IsPowerOfTwoSize(m_Height)) && m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // Without linear filtering for these formats on the device, nearest is the mode left.
    if (IsFilterRestrictedRTFormat(m_ColorFormat) && !GetDeviceCaps().hasHalfFloatLinearFilter)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    LinkIntoList();
    UpdateTexelSize();
}

size_t RenderTexture::GetRuntimeMemorySize() const
{
    // The sample count multiplies the whole estimate, depth included: 4 samples give four times
    // the figure.
    return size_t(m_AntiAliasing) * size_t(ComputeRenderTextureMemorySize(m_Width, m_Height, m_VolumeDepth,
                                                                           m_ColorFormat, m_DepthFormat, m_Dimension,
                                                                           m_MipMap));
}

void RenderTexture::ApplySettings()
{
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthAsTexture)
        m_TextureSettings.m_Aniso = 0;
    const int colorSpace = GetActiveColorSpace();
    m_TextureSettings.Apply(m_TexID, m_Dimension, m_MipMap, colorSpace);
    // The depth texture has its own id, so the sampler settings have to be sent for it separately.
    if (m_DepthAsTexture)
        m_TextureSettings.Apply(m_DepthTexID, m_Dimension, m_MipMap, colorSpace);
    NotifyMipBiasChanged();
}

// Fits the size to the device. Power-of-two sizes are halved until they are supported, and the
// smaller size is written to the fields; other sizes are refused. With a limit of 2048, 8192 x
// 1024 becomes 4096 x 512 and then 2048 x 256.
bool RenderTexture::CheckCreateSize()
{
    GfxDevice& device = *GetGfxDevice();
    if (device.IsRenderTargetSizeSupported(m_Width, m_Height))
        return true;
    if (!IsPowerOfTwoSize(m_Width) || !IsPowerOfTwoSize(m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
        return false;
    }
    // The loop below stops at 4 x 4, so a device that cannot manage even that has to be turned
    // away beforehand.
    if (GetDeviceCaps().maxRenderBufferSize < 4)
    {
        ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small", GetInstanceID());
        return false;
    }
    while (!device.IsRenderTargetSizeSupported(m_Width, m_Height) && (m_Width > 4 || m_Height > 4))
    {
        m_Width = std::max(m_Width / 2, 4);
        m_Height = std::max(m_Height / 2, 4);
    }
    return true;
}

// Builds the surfaces from the current fields. All checks come before the first device call that
// creates something, and each failure logs its reason, except when render textures are unavailable
// as a whole.
bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    // Drops surfaces of an earlier Create together with their share of the memory statistics. A
    // failure further down therefore leaves the texture without surfaces, not with the old ones.
    DestroySurfaces();
    const DeviceCaps& caps = GetDeviceCaps();
    if (m_Width <= 0 || m_Height <= 0)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDimCube &&
        (!IsPowerOfTwoSize(m_Width) || !IsPowerOfTwoSize(m_Height) || m_Width != m_Height))
    {
        ErrorStringObject("RenderTexture.Create failed: cube maps must be power of two and width must match height",
                          GetInstanceID());
        return false;
    }
    // May shrink m_Width and m_Height, so the checks and surfaces below work with the reduced
    // size.
    if (!CheckCreateSize())
        return false;
    if (!IsFormatSupported(m_ColorFormat))
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    if ((!IsPowerOfTwoSize(m_Width) || !IsPowerOfTwoSize(m_Height)) && caps.npotRenderTextureSupport <= 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDimCube && (!caps.hasRenderToCubemap || IsDepthRTFormat(m_ColorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }
    if (m_Dimension == kTexDim3D && (!caps.hasTexture3D || !caps.hasRenderTo3D))
    {
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", GetInstanceID());
        return false;
    }
    const bool nativeDepth = IsNativeDepth(m_ColorFormat);
    // Here the depth buffer is the texture's content, so having none would leave nothing to
    // sample.
    if (nativeDepth && m_DepthFormat == kDepthFormatNone)
    {
        WarningStringObject("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                            "Changing to a 16 bit depth buffer.",
                            GetInstanceID());
        m_DepthFormat = kDepthFormat16;
    }
    // Multisampling applies to 2D textures alone; cubes and volumes get one sample whatever was
    // asked for.
    const int samples = m_Dimension == kTexDim2D && caps.hasMultisample ? std::clamp(m_AntiAliasing, 1, 8) : 1;
    bool mipMap = m_MipMap && caps.hasRenderTextureMipmaps && !(m_Dimension == kTexDimCube && caps.noCubeRenderTextureMipmaps);
    // Mipmaps also need power-of-two sides and a single sample.
    mipMap = mipMap && IsPowerOfTwoSize(m_Width) && IsPowerOfTwoSize(m_Height) && samples == 1 &&
             (m_Dimension != kTexDim3D || !caps.noVolumeRenderTextureMipmaps);

    // Decides which surface carries the id that shaders sample. One sample, or a device that
    // resolves by itself: the colour surface. Several samples otherwise: the resolve surface, with
    // the colour surface left without a texture. Native depth with one sample: the depth surface.
    TextureID colorTexture = 0, resolveTexture = 0, depthTexture = 0;
    const bool implicitResolve = caps.hasMultisampleRenderToTexture;
    if (nativeDepth)
        depthTexture = samples == 1 ? m_TexID : 0;
    else
    {
        if (samples == 1 || implicitResolve)
            colorTexture = m_TexID;
        else
            resolveTexture = m_TexID;
        // Depth can be sampled beside colour just for a single-sampled 2D texture that has a depth
        // buffer, on a device that allows it.
        m_DepthAsTexture = m_Dimension == kTexDim2D && samples == 1 && m_DepthFormat != kDepthFormatNone &&
                           caps.hasRenderTextureDepthSampling;
        if (m_DepthAsTexture)
            depthTexture = m_DepthTexID;
    }

    uint32_t colorFlags = 0;
    if (mipMap)
        colorFlags |= kSurfaceCreateMipmap;
    if (m_GenerateMips)
        colorFlags |= kSurfaceCreateAutoGenMips;
    if (m_SRGB)
        colorFlags |= kSurfaceCreateSRGB;
    // The colour surface is created even when it gets no storage: GetUsable tests for it, and
    // SetActiveSurfaces reads the target's size from it.
    if ((colorTexture == 0 && samples == 1) || nativeDepth)
        colorFlags |= kSurfaceCreateNoBuffer;
    GfxDevice& device = *GetGfxDevice();
    m_ColorSurface = device.CreateRenderColorSurface(colorTexture, m_Width, m_Height, samples, m_VolumeDepth,
                                                     TextureDimension(m_Dimension), m_ColorFormat, colorFlags);
    // Single-sampled target that ResolveAntiAliasedSurface copies the multisampled colour into.
    if (samples > 1 && !implicitResolve)
        m_ResolveSurface = device.CreateRenderColorSurface(resolveTexture, m_Width, m_Height, 1, m_VolumeDepth,
                                                           TextureDimension(m_Dimension), m_ColorFormat, colorFlags);
    uint32_t depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= kSurfaceCreateShadowMap;
    if (m_DepthOption)
        depthFlags |= kDepthOptionSurfaceFlag;
    // A texture without depth still gets a depth handle, since a null one counts as failure below.
    if (depthTexture == 0 && m_DepthFormat == kDepthFormatNone)
        depthFlags |= kSurfaceCreateNoBuffer;
    m_DepthSurface = device.CreateRenderDepthSurface(depthTexture, m_Width, m_Height, samples,
                                                     TextureDimension(m_Dimension), m_DepthFormat, depthFlags);
    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr)
    {
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        DestroySurfaces();
        return false;
    }
    // The amount is remembered, so that DestroySurfaces subtracts exactly what was added here even
    // if a field that feeds the estimate has changed meanwhile.
    m_DeviceMemory = int64_t(GetRuntimeMemorySize());
    device.GetFrameStats().renderTextureMemoryBytes += m_DeviceMemory;
    if (m_NoRestoreHint)
    {
        device.SetSurfaceFlags(m_ColorSurface, kDiscardSurfaceFlag, ~3u);
        device.SetSurfaceFlags(m_DepthSurface, kDiscardSurfaceFlag, ~3u);
    }
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    ApplySettings();
    // Needed again because CheckCreateSize may have reduced the size since the last update.
    UpdateTexelSize();
    return true;
}

// Can be called repeatedly: the handles are cleared at the end, so a second call finds nothing to
// do. Without a device it leaves everything as it is.
void RenderTexture::DestroySurfaces()
{
    if (!IsCreated())
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    device->GetFrameStats().renderTextureMemoryBytes -= m_DeviceMemory;
    m_DeviceMemory = 0;
    if (m_ColorSurface != nullptr)
        device->DestroyRenderSurface(m_ColorSurface);
    if (m_ResolveSurface != nullptr)
        device->DestroyRenderSurface(m_ResolveSurface);
    if (m_DepthSurface != nullptr)
        device->DestroyRenderSurface(m_DepthSurface);
    m_ColorSurface = m_ResolveSurface = m_DepthSurface = nullptr;
}

void RenderTexture::Release()
{
    GfxDevice* device = GetGfxDevice();
    // The device must not go on holding this object as its active texture once the surfaces are
    // gone, so it is detached first and the mistake is logged.
    if (device != nullptr && device->GetActiveRenderTexture() == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        device->SetActiveRenderTextures(1, nullptr);
    }
    DestroySurfaces();
}

void RenderTexture::ReleaseAll()
{
    // Binds the back buffer first, so that Release does not find its texture active and log an
    // error for it.
    SetActive(nullptr, 0, -1, 0);
    // Release leaves the list alone, so m_Next is still valid afterwards. The textures stay listed
    // and can be created again on their next use.
    for (RenderTexture* texture = g_AllRenderTextures; texture != nullptr; texture = texture->m_Next)
        texture->Release();
}

// Returns the texture once it has a surface to draw into, creating the surfaces on demand. A null
// result makes SetActive bind the back buffer.
RenderTexture* RenderTexture::GetUsable(RenderTexture* texture)
{
    if (!IsEnabled() || texture == nullptr)
        return nullptr;
    if (texture->m_ColorSurface != nullptr)
        return texture;
    if (texture->m_DepthSurface == nullptr)
    {
        texture->Create();
        if (texture->m_ColorSurface != nullptr)
            return texture;
    }
    return texture->m_DepthSurface != nullptr ? texture : nullptr;
}

bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int cubeFace, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    RenderTexture* usable = GetUsable(texture);
    RenderSurfaceHandle color = device->GetBackBufferColorSurface();
    RenderSurfaceHandle depth = device->GetBackBufferDepthSurface();
    int level = 0;
    if (usable != nullptr)
    {
        color = usable->m_ColorSurface;
        depth = usable->m_DepthSurface;
        // Without mipmaps there is just level 0, whatever the caller asked for.
        level = usable->m_MipMap ? mipLevel : 0;
    }
    return SetActiveSurfaces(1, &color, depth, &usable, level, cubeFace, flags);
}

// Binds one to four colour surfaces with a depth surface. Returns true when the binding was
// carried through, and false on bad arguments or when the same render texture surfaces were
// already bound.
bool RenderTexture::SetActiveSurfaces(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                      RenderTexture** textures, int mipLevel, int cubeFace, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || count < 1 || count > 4)
        return false;
    if (!IsEnabled())
    {
        // Without render textures the request is redirected to the back buffer, and the caller's
        // colour array is overwritten to say so.
        for (int i = 0; i < count; ++i)
            colors[i] = nullptr;
        colors[0] = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
    }
    const bool backBuffer = !IsRenderTextureSurface(colors[0]);
    // A size of 1 x 1 gives the back buffer one level, which forces the mip level to 0.
    const int width = backBuffer ? 1 : colors[0]->width, height = backBuffer ? 1 : colors[0]->height;
    // 256 x 128 has 9 levels, so a request for level 12 becomes 8.
    const int level = std::clamp(mipLevel, 0, MipCountForSize(width, height) - 1);
    // Read before SetRenderTargets replaces them; the comparison below needs the old pair.
    const RenderSurfaceHandle previousColor = device->GetActiveRenderColorSurface(0);
    const RenderSurfaceHandle previousDepth = device->GetActiveRenderDepthSurface();

    for (int i = 0; i < device->GetActiveRenderTextureCount(); ++i)
    {
        RenderTexture* bound = static_cast<RenderTexture*>(device->GetActiveRenderTexture(i));
        if (bound == nullptr || bound->m_AntiAliasing <= 1)
            continue;
        // A multisampled texture that stays bound is still being drawn to, so it is resolved now
        // just when the flag asks for it. One that is leaving is resolved while it is still the
        // bound target.
        const bool staysBound = std::find(colors, colors + count, bound->m_ColorSurface) != colors + count;
        if (!staysBound || (flags & kRTResolveBoundTextures) != 0)
            bound->ResolveAntiAliasedSurface();
    }
    device->SetRenderTargets(count, colors, depth, level, cubeFace);
    // Viewport and projection are already set up for this target. The back buffer does not take
    // this exit, because its viewport follows the current camera's window and may have changed.
    if (colors[0] == previousColor && depth == previousDepth && IsRenderTextureSurface(colors[0]))
        return false;

    // Four entries match the limit on count checked at the top.
    void* bound[4] = {};
    for (int i = 0; i < count; ++i)
        bound[i] = textures != nullptr ? textures[i] : nullptr;
    device->SetActiveRenderTextures(count, bound);

    if (backBuffer)
    {
        if ((flags & kRTKeepViewport) == 0)
            if (CurrentCameraSource* cameras = GetCurrentCameraSource())
            {
                RectInt viewport = cameras->GetWindowViewport();
                FlipRectForBackBuffer(*device, viewport);
                device->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
            }
        device->SetInvertProjectionMatrix(false);
        return true;
    }
    // The viewport covers the chosen level: level 2 of 256 x 128 is 64 x 32.
    if ((flags & kRTKeepViewport) == 0)
        device->SetViewport(0, 0, width >> level, height >> level);
    // Devices that store render textures upside down need the projection inverted; for the back
    // buffer it was switched off above.
    device->SetInvertProjectionMatrix(!device->KeepsRenderTexturesUpright());
    return true;
}

void RenderTexture::SetSRGBWrite(RenderTexture* texture)
{
    // Conversion on write needs a linear project. The back buffer, passed as null, then gets it as
    // a matter of course, a texture just when it is marked sRGB.
    if (GfxDevice* device = GetGfxDevice())
        device->SetSRGBWrite(IsLinearProject() && (texture == nullptr || texture->m_SRGB));
}

void RenderTexture::ResolveAntiAliasedSurface()
{
    // Does nothing when there is no separate resolve surface, as with one sample or a device that
    // resolves by itself.
    if (m_ResolveSurface != nullptr)
        if (GfxDevice* device = GetGfxDevice())
            device->ResolveColorSurface(m_ColorSurface, m_ResolveSurface);
}

void RenderTexture::DiscardContents()
{
    if (IsCreated())
        DiscardRenderTargetContents(this, true, true);
}

// Copies a rectangle of the screen into this texture, creating it if needed, after clipping the
// rectangle to the texture.
void RenderTexture::GrabPixels(int left, int bottom, int width, int height)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (!IsCreated() && !Create())
        return;
    // The part left of the edge is cut off: left -10 with width 100 becomes left 0 with width 90.
    if (left < 0)
    {
        width += left;
        left = 0;
    }
    if (bottom < 0)
    {
        height += bottom;
        bottom = 0;
    }
    // Clipped against what lies right of and above the offsets, so no row lands outside.
    width = std::min(width, m_Width - left);
    // An offset beyond the texture makes the remaining size zero or negative, and the copy is
    // skipped. At height 256, bottom 200 with height 100 leaves 56 rows.
    height = std::min(height, m_Height - bottom);
    if (width > 0 && height > 0)
        device->GrabIntoRenderTexture(m_AntiAliasing > 1 ? m_ResolveSurface : m_ColorSurface, m_DepthSurface, left,
                                      bottom, width, height);
    device->IncrementGrabCount();
}

void RenderTexture::CorrectVerticalTexelSize(bool positive)
{
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && device->KeepsRenderTexturesUpright())
        return;
    // Working from the magnitude makes the sign depend on the argument alone, so repeated calls do
    // not flip it back and forth.
    const float magnitude = std::fabs(m_TexelSizeY);
    m_TexelSizeY = positive ? magnitude : -magnitude;
}

void RenderTexture::SetGlobalProperty(FastPropertyName property)
{
    Tintforge::PropertySheet& global = Tintforge::GetGlobalProperties();
    global.SetTexture(property, this);
    // Clears any placement left on the property by a texture set there before.
    global.GetOrCreateTexEnv(property).ResetPlacement();
}

// Shared guard of the setters: logs the message and returns true while surfaces exist, and the
// setter then leaves its field alone. Otherwise the fields would no longer describe the surfaces.
bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    ErrorStringObject(message, GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int width)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int format)
{
    if (RefuseWhenCreated("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int format)
{
    if (RefuseWhenCreated("Changing format of render texture that is loaded not supported!"))
        return;
    // The default is replaced at once by the device's concrete format. Without a device the
    // placeholder value itself is stored.
    if (format == kRTFormatDefault)
        if (GfxDevice* device = GetGfxDevice())
            format = device->GetDefaultRTFormat();
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    // Tested before the guard, so setting the current value again on a created texture logs no
    // error.
    if (dimension == m_Dimension)
        return;
    if (RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples == m_AntiAliasing)
        return;
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    // The value must be one of the four sample counts; anything else leaves the old one in place.
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    const DeviceCaps& caps = GetDeviceCaps();
    // The request is first reduced to what the device can do, so asking for unsupported mipmaps on
    // a texture that has none is no change and no error. The result depends on the dimension,
    // which should be set beforehand.
    const bool value = mipMap && caps.hasRenderTextureMipmaps &&
                       !(m_Dimension == kTexDimCube && caps.noCubeRenderTextureMipmaps) &&
                       !(m_Dimension == kTexDim3D && caps.noVolumeRenderTextureMipmaps);
    if (value == m_MipMap)
        return;
    if (RefuseWhenCreated("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = value;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (RefuseWhenCreated("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    GfxDevice* device = GetGfxDevice();
    const int hdrFormat = device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    // The default HDR format is left out of sRGB conversion. The colour format is looked at here
    // and not again when it changes, so it has to be set first.
    m_SRGB = sRGB && IsLinearProject() && m_ColorFormat != hdrFormat;
}

// Single list of the stored fields, shared by reading, writing and the type tree, so the three
// cannot drift apart. Order and alignment are part of the stored form. Dimension and volume depth
// are not stored.
template <class TransferFunction>
void RenderTexture::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    // Pads after the flags, so that the texture settings start on an aligned position.
    transfer.Align();
    m_TextureSettings.Transfer(transfer);
}

void RenderTexture::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

void RenderTexture::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "RenderTexture", this, kNoFieldFlags);
    TransferName(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

void RenderTexture::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
    // A size of zero passes here, because AwakeFromLoad raises it to 1. The upper limit rejects
    // damaged values before anything is allocated from them.
    const bool sizeValid = m_Width >= 0 && m_Height >= 0 && m_Width <= kLargestStoredSide &&
                           m_Height <= kLargestStoredSide;
    // Keeps the colour format within the byte table and the depth format within the known ones.
    const bool formatsValid = m_ColorFormat >= 0 && m_ColorFormat < kFormatCount && m_DepthFormat >= 0 &&
                              m_DepthFormat <= kDepthFormat24;
    if (sizeValid && formatsValid)
        return;
    ErrorStringObject(FormatString("RenderTexture '%s': the stored size (%d x %d) or formats (%d, %d) are out of "
                                   "range; the defaults are used",
                                   GetName(), m_Width, m_Height, m_ColorFormat, m_DepthFormat),
                      GetInstanceID());
    // One bad value replaces size and formats together, since the others read beside it cannot be
    // relied on either.
    m_Width = m_Height = 256;
    m_ColorFormat = kRTFormatARGB32;
    m_DepthFormat = kDepthFormat24;
}

RenderTexture* GetActiveRenderTexture()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? static_cast<RenderTexture*>(device->GetActiveRenderTexture()) : nullptr;
}

// Tells the device that the contents are no longer needed. A null texture stands for the back
// buffer.
void DiscardRenderTargetContents(RenderTexture* texture, bool discardColor, bool discardDepth)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Two places, because a multisampled texture may have a resolve surface besides its colour
    // surface; entries that are null are skipped.
    RenderSurfaceHandle colors[2] = {device->GetBackBufferColorSurface(), nullptr};
    RenderSurfaceHandle depth = device->GetBackBufferDepthSurface();
    if (texture != nullptr)
    {
        colors[0] = texture->GetColorSurface();
        colors[1] = texture->GetResolveSurface();
        depth = texture->GetDepthSurface();
    }
    if (discardColor)
        for (RenderSurfaceHandle color : colors)
            if (color != nullptr)
                device->DiscardContents(color);
    if (discardDepth && depth != nullptr)
        device->DiscardContents(depth);
}

void RegisterRenderTextureClass()
{
    // Hands over the callback that registers the class when it is run; the other callbacks are not
    // needed for this class.
    RegisterClassCallbacks(kRenderTextureClassID, rendertexture_detail::RegisterClass, nullptr, nullptr, nullptr);
}
