/*
 * Keeps a 2D texture's pixels in one memory block, image after image, each with its mip chain, and
 * sends them to the device. InitTexture allocates the block; UploadTexture sends it directly when
 * the device takes the size as it is, and otherwise UploadScaledAndPadded builds copies at device
 * size. m_Width and m_Height describe the stored pixels, m_GLWidth and m_GLHeight the device
 * images, and offsets into m_Pixels must use the stored pair. m_Uploaded and m_UnscaledUploaded
 * tell which of the two texture IDs hold images. An unreadable texture loses its pixels after the
 * upload, so a later reload goes through the persistent manager.
 */
#include "Runtime/Textures/TextureSize.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/TextureDecoding.h"

namespace texture2d_detail
{
// Integer division drops the remainder after the addition: 5 with multiple 4 gives 8 / 4 * 4 = 8,
// and 8 stays 8. The multiple must be at least 1.
int RoundUpToMultiple(int value, int multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// Rounds up: 100 gives 7, because 128 is the first power of two not below it; 64 gives 6. Values
// of 1 and below give 0.
int Log2OfNextPowerOfTwo(int value)
{
    int log = 0;
    while ((1 << log) < value)
        ++log;
    return log;
}

// Bytes of one image, with its whole mip chain if it has one.
size_t ImageSize(int width, int height, int format, bool mipMap)
{
    return mipMap ? ComputeFullMipmapSize(width, height, format) : ComputeTextureImageSize(width, height, format);
}

// One set of images at device size with its own mip chains, owned while an upload runs.
struct ImageSet
{
    // Holds every image one after the other, plus spare bytes behind the last one.
    std::vector<uint8_t> bytes;
    size_t imageSize = 0;
    int format = 0;
};

void RegisterClass()
{
    RegisterBaseClassIfMissing(kTextureClassID);
    Object::RegisterClass(kTexture2DClassID, kTextureClassID, "Texture2D", sizeof(Texture2D),
                          ProduceObject<Texture2D>, false);
}
}

using namespace texture2d_detail;

// Aligns first, then goes up to a power of two if the device needs it. With alignment 4, a size of
// 98 becomes 100, and then 128 on a device without non-power-of-two support.
int GetTextureDeviceSize(int size, bool mipMap, int format)
{
    const DeviceCaps& caps = GetDeviceCaps();
    int result = RoundUpToMultiple(size, GetTextureSizeAlignment(format));
    // Needed besides the general check below, which lets textures without mip maps through at
    // support level 1 even when the device excludes compressed formats from that support.
    if (IsCompressedTextureFormat(format) && caps.npotSupport < 2 && caps.npotRestrictedExcludesCompressed)
        result = NextPowerOfTwoSize(result);
    if (!IsNPOTTextureAllowed(mipMap))
        result = NextPowerOfTwoSize(result);
    return result;
}

// A second ID is reserved for the padded image that UploadScaledAndPadded creates besides the
// scaled one.
Texture2D::Texture2D(MemoryLabel label) : Texture(label)
{
    m_UnscaledTexID = NewTextureID();
}

// Leaves the upload queue before anything is freed, so that the queue can't hand out a texture
// whose pixels are gone. The qualified call names this class's version, the one a virtual call
// from a destructor would reach too.
Texture2D::~Texture2D()
{
    RemoveFromUploadQueue();
    ReleasePixels();
    FreeWithLabel(m_RetainedPixels, kMemTexture);
    Texture2D::ReleaseMainThreadResources();
}

int Texture2D::ReleaseMainThreadResources()
{
    // The images are deleted while their IDs are still valid; the IDs are freed afterwards, the
    // main one in the base class.
    DeleteGfxTextures();
    FreeTextureID(m_UnscaledTexID);
    m_UnscaledTexID = 0;
    return Texture::ReleaseMainThreadResources();
}

void Texture2D::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

// Adds room for one spare pixel behind uncompressed data. Its size comes from m_TextureFormat, so
// that member must already hold the format of the new pixels. Running out of memory returns null,
// which the caller has to check.
uint8_t* Texture2D::AllocatePixels(size_t size) const
{
    const MemoryLabel label = GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture;
    const size_t spare = IsCompressedTextureFormat(m_TextureFormat) ? 0 : size_t(GetBytesFromTextureFormat(m_TextureFormat));
    return static_cast<uint8_t*>(
        AllocateWithLabel(size + spare, 32, label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

void Texture2D::ReleasePixels()
{
    // The label has to match the one AllocatePixels chose, so both derive it from the object's own
    // label.
    FreeWithLabel(m_Pixels, GetMemoryLabel() == kMemTextureCache ? kMemTextureCache : kMemTexture);
    m_Pixels = nullptr;
    m_PixelBytes = 0;
}

// Deletes only images that were uploaded and keeps both IDs, so the next upload reuses them.
// Clearing the flags makes that upload a full one.
void Texture2D::DeleteGfxTextures()
{
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && m_Uploaded)
        device->DeleteTexture(m_TexID);
    if (device != nullptr && m_UnscaledUploaded)
        device->DeleteTexture(m_UnscaledTexID);
    m_Uploaded = false;
    m_UnscaledUploaded = false;
}

// Has to run whenever size, format or mip setting changes, as the upload path relies on these
// values. A 100 pixel wide texture that goes to 128 on the device gets a texel width of 1/128.
void Texture2D::UpdateSizeDependentState()
{
    m_PowerOfTwo = IsPowerOfTwoSize(m_Width) && IsPowerOfTwoSize(m_Height);
    // At support level 1 a texture of this kind is always clamped, which overwrites the wrap mode
    // that was set.
    if (!m_PowerOfTwo && !m_MipMap && GetDeviceCaps().npotSupport == 1)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    m_GLWidth = GetTextureDeviceSize(m_Width, m_MipMap, m_TextureFormat);
    m_GLHeight = GetTextureDeviceSize(m_Height, m_MipMap, m_TextureFormat);
    m_TexelSizeX = m_GLWidth > 0 ? 1.0f / float(m_GLWidth) : 1.0f;
    m_TexelSizeY = m_GLHeight > 0 ? 1.0f / float(m_GLHeight) : 1.0f;
}

// Answers for this texture's format and mip setting, whereas IsNPOTTextureAllowed knows only the
// mip setting.
bool Texture2D::IsNonPowerOfTwoUsable() const
{
    const DeviceCaps& caps = GetDeviceCaps();
    if (caps.npotSupport == 0)
        return false;
    if (caps.npotSupport == 1 && caps.npotRestrictedExcludesCompressed && IsCompressedTextureFormat(m_TextureFormat))
        return false;
    return m_MipMap ? caps.npotSupport == 2 : true;
}

// Counts levels at device size, which can be more than are stored: a width of 100 has 7 levels,
// the 128 it becomes on the device has 8. CountDataMipmaps gives the stored number.
int Texture2D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_GLWidth, m_GLHeight, 1) : 1;
}

int Texture2D::CountDataMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, 1) : 1;
}

// Distance from the start of an image to the level, in bytes. For an 8 x 8 RGBA32 image, level 1
// starts at 256 and level 2 at 256 + 64 = 320.
size_t Texture2D::GetMipLevelOffset(int mipLevel) const
{
    return ComputeMipmapSize(m_Width, m_Height, m_TextureFormat, mipLevel);
}

// Differs from the base version in keeping the unscaled image, where there is one, on the same
// sampler settings.
void Texture2D::ApplySettings()
{
    const int colorSpace = GetActiveColorSpace();
    m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, colorSpace);
    if (m_UnscaledUploaded)
        m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), m_MipMap, colorSpace);
    NotifyMipBiasChanged();
}

void Texture2D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    const bool onlyCreated = (mode & ~kCreatedAwakeFromLoad) == 0;
    // A texture just made by code has no pixels yet, so it returns here instead of reaching
    // UploadTexture's message about missing memory.
    if (onlyCreated && m_Pixels == nullptr)
        return;
    // Textures from the loading thread may have gone up through the queue already. Uploading again
    // would repeat the work, or find no pixels if the texture is unreadable.
    if ((mode & kPersistentManagerAwakeFromLoad) != 0 && m_Uploaded)
        return;
    UploadTexture(false);
}

// Checks and allocates everything before touching the old state, so a refused size or a failed
// allocation leaves the texture as it was. It doesn't upload; the new pixels reach the device with
// the next upload.
bool Texture2D::InitTexture(int width, int height, int format, int flags, int imageCount, uint64_t nativeTexture)
{
    if (width < 0 || height < 0 || width > kMaxDimension || height > kMaxDimension)
    {
        ErrorStringObject("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorStringObject("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    const bool mipMap = (flags & kTextureInitMipMaps) != 0;
    const uint64_t imageSize = ImageSize(width, height, format, mipMap);
    const uint64_t total = imageSize * uint64_t(std::max(imageCount, 0));
    const uint64_t spare = IsCompressedTextureFormat(format) ? 0 : uint64_t(GetBytesFromTextureFormat(format));
    // One image has to fit the int m_CompleteImageSize, and all images with the spare pixel have
    // to fit 32 bits. Images of 1,600,000,000 bytes pass singly and in pairs (3,200,000,000), but
    // three (4,800,000,000) are refused.
    if (imageSize > 0x7FFFFFFFu || total > 0xFFFFFFFFu || total + spare > 0xFFFFFFFFu)
        return false;

    uint8_t* pixels = nullptr;
    if (nativeTexture != 0)
    {
        // A native texture brings its own image, so it is tied to the texture ID and no pixel
        // memory is allocated.
        if (GfxDevice* device = GetRealGfxDevice())
            device->RegisterNativeTexture(m_TexID, device->GetNativeTextureObject(nativeTexture));
    }
    else
    {
        const int oldFormat = m_TextureFormat;
        m_TextureFormat = format; // the spare pixel follows the new format
        pixels = AllocatePixels(size_t(total));
        // Put back at once, so that a failed allocation leaves the old format with the old pixels.
        m_TextureFormat = oldFormat;
        if (pixels == nullptr)
            return false;
        // Covers the spare pixel as well, so no byte of the block stays uninitialised.
        std::memset(pixels, 0xCD, size_t(total + spare));
    }

    if ((flags & kTextureInitKeepPrevious) == 0)
    {
        ReleasePixels();
        DeleteGfxTextures();
    }
    else
    {
        // Only one earlier block is retained: the one kept before is freed, and the current pixels
        // take its place. The device images stay too.
        FreeWithLabel(m_RetainedPixels, kMemTexture);
        m_RetainedPixels = m_Pixels;
        m_Pixels = nullptr;
    }
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = int(imageSize);
    m_Pixels = pixels;
    m_PixelBytes = pixels != nullptr ? size_t(total) : 0;
    m_MipMap = mipMap;
    m_CreationFlags = flags;
    m_ImageCount = imageCount;
    UpdateSizeDependentState();
    return true;
}

// Called at the end of an upload, when the device has the data. Afterwards m_Pixels is null, and
// code that needs pixels has to check for that.
void Texture2D::DropPixelsIfUnreadable()
{
    if (m_IsReadable)
        return;
    ReleasePixels();
    m_CompleteImageSize = 0;
}

// Sends the stored pixels as they are if size and format suit the device, else goes through the
// scaled and padded copies. Empty textures and a missing device end it quietly with the pixels
// kept, so a later call can still upload them.
void Texture2D::UploadTexture(bool forceFullUpload)
{
    if (m_Pixels == nullptr)
    {
        ErrorString("No Texture memory available to upload");
        return;
    }
    if (m_Width == 0 || m_Height == 0 || m_ImageCount < 1)
        return;
    if (m_TextureDimension == kTexDimDeprecated1D)
        m_TextureDimension = kTexDim2D;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;

    const int alignment = GetTextureSizeAlignment(m_TextureFormat);
    // Alignment counts even for powers of two: a 2 x 2 texture in a format with alignment 4 still
    // takes the padded path.
    const bool asItIs =
        m_Width % alignment == 0 && m_Height % alignment == 0 && (m_PowerOfTwo || IsNonPowerOfTwoUsable());
    if (!asItIs)
    {
        UploadScaledAndPadded(forceFullUpload);
        DropPixelsIfUnreadable();
        return;
    }
    m_TexelSizeX = 1.0f / float(m_Width);
    m_TexelSizeY = 1.0f / float(m_Height);
    const int mipCount = CountMipmaps();
    // Keeps at least one level: with 8 levels a limit of 2 skips 2 and a limit of 20 skips 7. A
    // texture without mip maps skips none.
    const int skip = std::clamp(GetMasterTextureLimit(), 0, mipCount - 1);
    // The first upload is always full, since the device holds no image for the ID yet.
    uint32_t uploadFlags = (forceFullUpload || !m_Uploaded) ? kUploadTextureFull : 0;
    if (m_CreationFlags & kTextureInitUploadFlag)
        uploadFlags |= kUploadTextureCreationFlag;
    device->UploadTexture2D(m_TexID, TextureDimension(GetDimension()), m_Pixels, m_CompleteImageSize, m_Width,
                            m_Height, m_TextureFormat, mipCount, uploadFlags, skip, m_LightmapFormat,
                            GetActiveColorSpace());
    m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, GetActiveColorSpace());
    m_Uploaded = true;
    DropPixelsIfUnreadable();
}

// Builds up to two image sets at device size. The main ID gets the picture stretched to the full
// size, the unscaled ID gets it at its own size with padding: 100 x 100 pixels fill all of 128 x
// 128 in the first and a 100 x 100 part in the second. The caller has checked that a device and
// pixels exist.
void Texture2D::UploadScaledAndPadded(bool forceFullUpload)
{
    GfxDevice& device = *GetGfxDevice();
    const int width = m_GLWidth, height = m_GLHeight;
    const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
    const int levels = CountMipmaps();
    const int images = std::max(m_ImageCount, 0);

    ImageSet padded;
    padded.format = m_TextureFormat;
    padded.imageSize = ImageSize(width, height, padded.format, m_MipMap);
    padded.bytes.assign(padded.imageSize * size_t(images) + kImageSpareBytes, 0);
    for (int image = 0; image < images; ++image)
        for (int level = 0; level < levels; ++level)
        {
            // A level never gets smaller than one pixel: 128 x 32 at level 6 is 2 x 1, not 2 x 0.
            const int levelWidth = std::max(width >> level, 1), levelHeight = std::max(height >> level, 1);
            uint8_t* target = padded.bytes.data() + padded.imageSize * size_t(image) +
                              ComputeMipmapSize(width, height, padded.format, level);
            // Compressed blocks are copied as they are, which keeps the format. Only the scaled
            // set below needs them decoded.
            if (compressed)
                CopyCompressedLevelPadded(image, target, levelWidth, levelHeight);
            else
            {
                ImageBuffer destination(levelWidth, levelHeight, int(ComputeTextureRowSize(levelWidth, padded.format)),
                                        padded.format, target);
                ExtractImageInto(destination, false, image);
            }
        }

    const int mipCount = levels;
    const int skip = std::clamp(GetMasterTextureLimit(), 0, mipCount - 1);
    const int colorSpace = GetActiveColorSpace();
    const uint32_t creationFlag = (m_CreationFlags & kTextureInitUploadFlag) ? kUploadTextureCreationFlag : 0;
    uint32_t mainFlags = ((forceFullUpload || !m_Uploaded) ? kUploadTextureFull : 0) | creationFlag;
    m_TexelSizeX = 1.0f / float(width);
    m_TexelSizeY = 1.0f / float(height);

    // With this lightmap format the padded set itself goes to the main ID, so no scaled set is
    // built and no unscaled image uploaded.
    if (m_LightmapFormat == kLightmapFormatPaddedMain)
    {
        device.UploadTexture2D(m_TexID, TextureDimension(GetDimension()), padded.bytes.data(), int(padded.imageSize),
                               width, height, padded.format, mipCount, mainFlags, skip, m_LightmapFormat, colorSpace);
        m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, colorSpace);
        m_Uploaded = true;
        return;
    }

    ImageSet scaled;
    // Scaling needs single pixels, so compressed textures are decoded and go up as RGBA32, which
    // takes more device memory than the stored format.
    scaled.format = compressed ? kTexFormatRGBA32 : m_TextureFormat;
    scaled.imageSize = ImageSize(width, height, scaled.format, m_MipMap);
    scaled.bytes.assign(scaled.imageSize * size_t(images) + kImageSpareBytes, 0);
    for (int image = 0; image < images; ++image)
        for (int level = 0; level < levels; ++level)
        {
            const int levelWidth = std::max(width >> level, 1), levelHeight = std::max(height >> level, 1);
            uint8_t* target = scaled.bytes.data() + scaled.imageSize * size_t(image) +
                              ComputeMipmapSize(width, height, scaled.format, level);
            ImageBuffer destination(levelWidth, levelHeight, int(ComputeTextureRowSize(levelWidth, scaled.format)),
                                    scaled.format, target);
            ExtractImageInto(destination, true, image);
        }
    device.UploadTexture2D(m_TexID, TextureDimension(GetDimension()), scaled.bytes.data(), int(scaled.imageSize),
                           width, height, scaled.format, mipCount, mainFlags, skip, m_LightmapFormat, colorSpace);
    m_TextureSettings.Apply(m_TexID, GetDimension(), m_MipMap, colorSpace);
    m_Uploaded = true;

    // The unscaled image has its own uploaded flag, as it may not exist yet when the main one
    // does.
    const uint32_t unscaledFlags = (!m_UnscaledUploaded ? kUploadTextureFull : 0) | creationFlag;
    device.UploadTexture2D(m_UnscaledTexID, TextureDimension(GetDimension()), padded.bytes.data(),
                           int(padded.imageSize), width, height, padded.format, mipCount, unscaledFlags, skip,
                           m_LightmapFormat, colorSpace);
    m_UnscaledUploaded = true;
    m_TextureSettings.Apply(m_UnscaledTexID, GetDimension(), m_MipMap, colorSpace);
}

// Copies whole blocks to the start of the target rows and leaves the rest zero. With 8-byte
// blocks, a 50 x 50 level is 13 x 13 blocks: 13 rows of 104 bytes go into a 64 x 64 target with 16
// rows of 128 bytes.
void Texture2D::CopyCompressedLevelPadded(int imageIndex, uint8_t* target, int targetWidth, int targetHeight) const
{
    if (m_Pixels == nullptr)
    {
        ErrorString("Texture data can not be accessed");
        return;
    }
    const int level = PickSourceLevel(targetWidth, targetHeight);
    const int width = std::max(m_Width >> level, 1), height = std::max(m_Height >> level, 1);
    const uint8_t* source = m_Pixels + size_t(m_CompleteImageSize) * size_t(imageIndex) + GetMipLevelOffset(level);
    const size_t targetBytes = ComputeTextureImageSize(targetWidth, targetHeight, m_TextureFormat);
    // The block copy lays out 4 x 4 blocks. Formats of other block shapes get a cleared
    // image rather than rows read past their level or written past the target's.
    const size_t blockBytes = ComputeTextureImageSize(4, 4, m_TextureFormat);
    const auto blocks = [](int pixels) { return size_t((pixels + 3) / 4); };
    // Recognises the block shape by size: both levels must take exactly as many bytes as their
    // count of 4 x 4 blocks gives.
    const bool fourByFour = (blockBytes == 8 || blockBytes == 16) &&
                            ComputeTextureImageSize(width, height, m_TextureFormat) ==
                                blockBytes * blocks(width) * blocks(height) &&
                            targetBytes == blockBytes * blocks(targetWidth) * blocks(targetHeight);
    std::memset(target, 0, targetBytes);
    if (!fourByFour)
        return;
    const size_t sourceRow = blockBytes * blocks(width), targetRow = blockBytes * blocks(targetWidth);
    // Both limits use the smaller side, so a source larger than the target is cut off rather than
    // written past its end.
    for (size_t row = 0; row < blocks(height) && row < blocks(targetHeight); ++row)
        std::memcpy(target + row * targetRow, source + row * sourceRow, std::min(sourceRow, targetRow));
}

// Picks the stored level nearest in size to the destination by comparing rounded-up powers of two.
// From 100 x 60 to 32 x 32 the differences are 7 - 5 = 2 and 6 - 5 = 1, so level 2 (25 x 15) is
// used. A larger destination gives level 0, and the last stored level is the upper bound.
int Texture2D::PickSourceLevel(int destinationWidth, int destinationHeight) const
{
    int level = std::max({0, Log2OfNextPowerOfTwo(m_Width) - Log2OfNextPowerOfTwo(destinationWidth),
                          Log2OfNextPowerOfTwo(m_Height) - Log2OfNextPowerOfTwo(destinationHeight)});
    return std::min(level, CountDataMipmaps() - 1);
}

// Gives a view into m_Pixels, not a copy: writing to it changes the texture, and it is invalid
// once the pixels are released or replaced. Compressed formats have no pixel rows to show and are
// refused.
bool Texture2D::ExtractImage(ImageBuffer& image, int imageIndex, int mipLevel) const
{
    if (m_Pixels == nullptr || IsCompressedTextureFormat(m_TextureFormat))
        return false;
    if (imageIndex < 0 || imageIndex >= m_ImageCount || mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    const int width = std::max(m_Width >> mipLevel, 1), height = std::max(m_Height >> mipLevel, 1);
    uint8_t* level = m_Pixels + size_t(m_CompleteImageSize) * size_t(imageIndex) + GetMipLevelOffset(mipLevel);
    image = ImageBuffer(width, height, int(ComputeTextureRowSize(width, m_TextureFormat)), m_TextureFormat, level);
    return true;
}

// Fills the destination from the best fitting stored level, decoding it first if it is compressed.
// With scale the picture is stretched to the destination; without it the picture keeps its size
// and its edges are padded outwards.
bool Texture2D::ExtractImageInto(ImageBuffer& destination, bool scale, int imageIndex) const
{
    if (m_Pixels == nullptr)
    {
        ErrorString("Texture is not accessible.");
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount || destination.GetWidth() <= 0 || destination.GetHeight() <= 0)
        return false;
    const int level = PickSourceLevel(destination.GetWidth(), destination.GetHeight());
    const int width = std::max(m_Width >> level, 1), height = std::max(m_Height >> level, 1);
    const uint8_t* pixels = m_Pixels + size_t(m_CompleteImageSize) * size_t(imageIndex) + GetMipLevelOffset(level);

    ImageBuffer source;
    // Declared at this level because source points into its pixels until the blit is done.
    DecodedLevel decoded;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        if (!DecodeCompressedLevel(m_TextureFormat, width, height, pixels, decoded))
            return false;
        // The row length comes from the decoded width, which can be larger than the level's own
        // width.
        source = ImageBuffer(width, height, decoded.width * 4, kTexFormatRGBA32, decoded.pixels.data());
    }
    else
        source = ImageBuffer(width, height, int(ComputeTextureRowSize(width, m_TextureFormat)), m_TextureFormat,
                             const_cast<uint8_t*>(pixels));
    if (scale)
        destination.BlitFrom(source, kBlitBilinear);
    else
    {
        destination.BlitFrom(source, kBlitNone);
        // Only the part the copy filled counts as picture, hence the smaller of both sizes.
        PadImageEdges(destination, std::min(width, destination.GetWidth()), std::min(height, destination.GetHeight()));
    }
    return true;
}

// Writes the first image's level as tightly packed RGBA32 rows. For compressed formats the size is
// raised to the format's minimum, so the destination must have room for that: with a minimum of 4,
// a 1 x 1 level writes 4 x 4 x 4 = 64 bytes.
bool Texture2D::DecodeMipToRGBA32(int mipLevel, uint8_t* destination) const
{
    ImageBuffer level;
    if (ExtractImage(level, 0, mipLevel))
    {
        ImageBuffer rgba(level.GetWidth(), level.GetHeight(), level.GetWidth() * 4, kTexFormatRGBA32, destination);
        rgba.BlitFrom(level, kBlitNone);
        return true;
    }
    if (m_Pixels == nullptr || !IsCompressedTextureFormat(m_TextureFormat) || m_ImageCount < 1)
        return false;
    if (mipLevel < 0 || mipLevel >= CountDataMipmaps())
        return false;
    const int minimum = GetMinimumTextureMipSizeForFormat(m_TextureFormat);
    const int width = std::max(m_Width >> mipLevel, minimum), height = std::max(m_Height >> mipLevel, minimum);
    DecodedLevel decoded;
    if (!DecodeCompressedLevel(m_TextureFormat, width, height, m_Pixels + GetMipLevelOffset(mipLevel), decoded))
        return false;
    // Goes row by row because decoded rows may be longer than the rows written.
    for (int y = 0; y < height; ++y)
        std::memcpy(destination + size_t(y) * size_t(width) * 4, decoded.pixels.data() + size_t(y) * decoded.width * 4,
                    size_t(width) * 4);
    return true;
}

// Recomputes the smaller levels of every image from its top level, in memory only; the device sees
// them after an upload.
void Texture2D::RebuildMipMap()
{
    if (m_Pixels == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    for (int image = 0; image < m_ImageCount; ++image)
        CreateMipMap(m_Pixels + size_t(m_CompleteImageSize) * size_t(image), m_Width, m_Height, 1, m_TextureFormat);
}

void Texture2D::UpdateImageData()
{
    RebuildMipMap();
    UploadTexture(false);
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture(false);
}

// Textures marked unreloadable keep their device images unless forced, because their pixels can't
// be fetched again.
void Texture2D::UnloadFromGfxDevice(bool forceUnloadAll)
{
    if (m_IsUnreloadable && !forceUnloadAll)
        return;
    DeleteGfxTextures();
}

void Texture2D::UploadToGfxDevice()
{
    if (m_IsUnreloadable)
        return;
    // Pixels still in memory are simply uploaded again in full; only an unreadable texture without
    // pixels goes on to the disk reload.
    if (m_Pixels != nullptr || m_IsReadable)
    {
        UploadTexture(true);
        return;
    }
    // The reload may overwrite the sampler settings, so those set at run time are saved, put back
    // and applied to the device afterwards.
    const GLTextureSettings saved = m_TextureSettings;
    if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadFromDisk(this);
    m_TextureSettings = saved;
    ApplySettings();
}

// Discards the old contents and device images and leaves a single image with filler bytes. The
// caller writes pixels and then calls Apply to get them onto the device.
bool Texture2D::Resize(int width, int height, int format, bool mipMaps)
{
    if (!m_IsReadable)
    {
        ErrorString("Texture is not readable.");
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorStringObject("Can't resize to a compressed texture format", GetInstanceID());
        return false;
    }
    return InitTexture(width, height, format, mipMaps ? kTextureInitMipMaps : kTextureInitNone, 1, 0);
}

void Texture2D::Apply(bool updateMipMaps, bool makeNoLongerReadable)
{
    // Set before the upload, which drops the pixels of an unreadable texture when it finishes.
    // Pixels changed in memory can't be restored from disk, so the texture is also marked
    // unreloadable.
    if (makeNoLongerReadable)
    {
        m_IsReadable = false;
        m_IsUnreloadable = true;
    }
    // Mip maps of compressed textures can't be rebuilt, so these are uploaded with the levels they
    // have.
    if (!IsCompressedTextureFormat(m_TextureFormat) && updateMipMaps)
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

// Judges by the pixels, not by the flag: an unreadable texture passes until its pixels are
// dropped. The flag only selects the message.
bool Texture2D::CheckReadable() const
{
    if (m_Pixels != nullptr)
        return true;
    if (m_IsReadable)
        ErrorString(FormatString("Texture '%s' has no data", GetName()));
    else
        ErrorString(FormatString("Texture '%s' is not readable, the texture memory can not be accessed from "
                                 "scripts. You can make the texture readable in the Texture Import Settings.",
                                 GetName()));
    return false;
}

// Changes the pixels in memory only; Apply brings them to the device. An empty block returns
// before any check, so it logs nothing.
void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, int colorCount, const ColorRGBA* colors,
                          int mipLevel, int imageIndex)
{
    if (blockWidth == 0 || blockHeight == 0 || !CheckReadable())
        return;
    // Levels past the stored chain would be read and written outside the pixels.
    if (mipLevel < 0 || mipLevel >= std::min(CountMipmaps(), CountDataMipmaps()))
    {
        ErrorString("Invalid mip level");
        return;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorString(FormatString("SetPixels called on an undefined image (valid values are 0 - %d", m_ImageCount - 1));
        return;
    }
    const int width = std::max(m_Width >> mipLevel, 1), height = std::max(m_Height >> mipLevel, 1);
    uint8_t* level = m_Pixels + size_t(m_CompleteImageSize) * size_t(imageIndex) + GetMipLevelOffset(mipLevel);
    SetImagePixelBlock(level, width, height, m_TextureFormat, x, y, blockWidth, blockHeight, colorCount, colors);
}

// Samples the top level of one image. Coordinates are clamped at the edges only in clamp mode, and
// each failure returns white after logging.
ColorRGBA Texture2D::GetPixelBilinear(int imageIndex, float u, float v) const
{
    const ColorRGBA white(1.0f, 1.0f, 1.0f, 1.0f);
    if (!CheckReadable())
        return white;
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
    {
        ErrorString(FormatString("GetPixelBilinear called on an undefined image (valid values are 0 - %d",
                                 m_ImageCount - 1));
        return white;
    }
    const uint8_t* image = m_Pixels + size_t(m_CompleteImageSize) * size_t(imageIndex);
    return GetImagePixelBilinear(image, m_Width, m_Height, m_TextureFormat,
                                 m_TextureSettings.m_WrapMode == kTexWrapClamp, u, v);
}

// Reset runs before AwakeFromLoad, so the settings have their defaults by then. With the plain
// created mode nothing is uploaded, since there are no pixels yet. Returns null if the object
// can't be created.
Texture2D* CreateTexture2DObject(AwakeFromLoadMode mode, MemoryLabel label)
{
    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, label, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->AwakeFromLoad(mode);
    return texture;
}

void RegisterTexture2DClass()
{
    RegisterClassCallbacks(kTexture2DClassID, texture2d_detail::RegisterClass, nullptr, nullptr, nullptr);
}
