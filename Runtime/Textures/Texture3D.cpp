/*
 * Keeps a volume's pixels in memory beside an optional device copy, and moves them between
 * serialized data, memory and the device. InitTexture or TransferRead creates the pixel block,
 * UploadTexture passes it to the device, and DeleteGfxTexture removes the device copy. m_Uploaded
 * records whether that copy exists; both paths that replace the block clear it, so the next upload
 * is a full one. InitTexture uploads nothing itself, so its caller fills the pixels and then calls
 * UpdateImageData.
 */
#include "Runtime/Textures/Texture3D.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace texture3d_detail
{
constexpr int32_t kStoredFieldFlags = 16;
constexpr int32_t kImageDataFlags = 1;
constexpr int kLastVolumeFormat = 9;

// 0 passes.
bool IsPowerOfTwoOrZero(int value)
{
    // The sign test runs first, so value - 1 cannot overflow for the smallest int. A power of two
    // shares no bit with its predecessor: 64 & 63 is 0, while 96 & 95 leaves 64.
    return value >= 0 && (value & (value - 1)) == 0;
}

bool IsVolumeFormat(int format)
{
    return format >= 1 && format <= kLastVolumeFormat && IsValidTextureFormat(format);
}

void RegisterClass()
{
    RegisterBaseClassIfMissing(kTextureClassID);
    Object::RegisterClass(kTexture3DClassID, kTextureClassID, "Texture3D", sizeof(Texture3D),
                          ProduceObject<Texture3D>, false);
}
}

using namespace texture3d_detail;

Texture3D::Texture3D(MemoryLabel label) : Texture(label)
{
}

Texture3D::~Texture3D()
{
    ReleasePixels();
    DeleteGfxTexture();
}

int Texture3D::ReleaseMainThreadResources()
{
    DeleteGfxTexture();
    return Texture::ReleaseMainThreadResources();
}

void Texture3D::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

uint64_t Texture3D::ComputeDataSize(int width, int height, int depth, int format, bool mipMaps)
{
    const int levels = mipMaps ? CalculateMipMapCount3D(width, height, depth) : 1;
    const uint64_t bytesPerPixel = uint64_t(GetBytesFromTextureFormat(format));
    // Each side stops halving at 1, and a zero side counts as 1 too. 4 x 4 x 4 at 4 bytes per
    // pixel with three levels gives 256 + 32 + 4 = 292 bytes.
    uint64_t total = 0;
    for (int level = 0; level < levels; ++level)
        total += bytesPerPixel * uint64_t(std::max(1, width >> level)) * uint64_t(std::max(1, height >> level)) *
                 uint64_t(std::max(1, depth >> level));
    // 1024 x 1024 x 1024 at 4 bytes per pixel is exactly 2^32 bytes, one more than the limit, and
    // so yields 0, which InitTexture and IsStoredDataConsistent take as a refusal.
    return total > 0xFFFFFFFFu ? 0 : total;
}

uint8_t* Texture3D::AllocatePixels(size_t size) const
{
    // One extra pixel is reserved past the requested size. Its byte count comes from m_Format, so
    // that field has to hold the new format before this is called.
    const size_t spare = size_t(GetBytesFromTextureFormat(int(m_Format)));
    return static_cast<uint8_t*>(
        AllocateWithLabel(size + spare, 32, kMemTexture, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
}

void Texture3D::ReleasePixels()
{
    FreeWithLabel(m_Pixels, kMemTexture);
    m_Pixels = nullptr;
}

void Texture3D::DeleteGfxTexture()
{
    if (!m_Uploaded)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TexID);
    m_Uploaded = false;
}

int Texture3D::CountMipmaps() const
{
    return m_MipMap ? CalculateMipMapCount3D(m_Width, m_Height, m_Depth) : 1;
}

bool Texture3D::InitTexture(int width, int height, int depth, int format, bool mipMaps)
{
    // All checks come before the first change to a member, so a refused size or format leaves the
    // previous volume as it was.
    if (!IsPowerOfTwoOrZero(width) || !IsPowerOfTwoOrZero(height) || !IsPowerOfTwoOrZero(depth))
    {
        ErrorStringObject("Texture3D has non-power of two size", GetInstanceID());
        return false;
    }
    if (!IsVolumeFormat(format))
    {
        ErrorStringObject("Invalid texture format for Texture3D", GetInstanceID());
        return false;
    }
    if (width > kMaxDimension || height > kMaxDimension || depth > kMaxDimension)
    {
        ErrorStringObject("Texture3D has out of range width / height / depth", GetInstanceID());
        return false;
    }
    // Computed in 64 bits: the largest volumes do not fit the 32-bit size.
    const uint64_t dataSize = ComputeDataSize(width, height, depth, format, mipMaps);
    if (dataSize == 0)
    {
        ErrorStringObject("Texture3D is too large", GetInstanceID());
        return false;
    }
    const uint32_t oldFormat = m_Format;
    // AllocatePixels sizes its spare pixel from m_Format. With an old 1-byte format still set, the
    // fill below would run 3 bytes past the block for a new 4-byte format.
    m_Format = uint32_t(format);
    uint8_t* pixels = AllocatePixels(size_t(dataSize));
    if (pixels == nullptr)
    {
        // The old pixels are still in place here, so the format that describes them is put back.
        m_Format = oldFormat;
        return false;
    }
    std::memset(pixels, 0xCD, size_t(dataSize) + size_t(GetBytesFromTextureFormat(format)));
    ReleasePixels();
    m_DataSize = 0;
    DeleteGfxTexture();
    m_Width = width;
    m_Height = height;
    m_Depth = depth;
    m_MipMap = mipMaps;
    m_Pixels = pixels;
    m_DataSize = uint32_t(dataSize);
    // A zero side would divide by zero, so it gets a texel size of 1; a width of 256 gets 1/256.
    SetTexelSize(width > 0 ? 1.0f / float(width) : 1.0f, height > 0 ? 1.0f / float(height) : 1.0f);
    return true;
}

void Texture3D::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    if ((mode & ~kCreatedAwakeFromLoad) == 0 && m_Pixels == nullptr)
        return;
    UploadTexture(false);
}

void Texture3D::UpdateImageData(bool rebuildMipMaps)
{
    // The levels are rebuilt first, since the upload reads them from m_Pixels.
    if (rebuildMipMaps)
        RebuildMipMap();
    UploadTexture(false);
}

void Texture3D::RebuildMipMap()
{
    if (!m_MipMap || m_Pixels == nullptr)
        return;
    if (IsCompressedTextureFormat(int(m_Format)))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    CreateMipMap(m_Pixels, m_Width, m_Height, m_Depth, int(m_Format));
}

void Texture3D::UploadTexture(bool forceFullUpload)
{
    GfxDevice* device = GetGfxDevice();
    if (!GetDeviceCaps().hasTexture3D || device == nullptr || m_Pixels == nullptr)
        return;
    const bool fullUpload = forceFullUpload || !m_Uploaded;
    device->UploadTexture3D(m_TexID, m_Pixels, m_Width, m_Height, m_Depth, int(m_Format), CountMipmaps(),
                            fullUpload ? 1u : 0u);
    ApplySettings();
    m_Uploaded = true;
}

void Texture3D::UnloadFromGfxDevice(bool)
{
    // m_Pixels is kept, so UploadToGfxDevice can send the whole volume again.
    DeleteGfxTexture();
}

bool Texture3D::ExtractScaledImage(ImageBuffer& destination, int) const
{
    if (m_Pixels == nullptr)
        return false;
    const int rowBytes = m_Width * GetBytesFromTextureFormat(int(m_Format));
    // Rows and slices lie one after another without gaps, so the start of m_Pixels is already the
    // first slice of level 0.
    ImageBuffer slice(m_Width, m_Height, rowBytes, int(m_Format), m_Pixels);
    destination.BlitFrom(slice, kBlitBilinear);
    return true;
}

template <class TransferFunction>
void Texture3D::TransferFields(TransferFunction& transfer)
{
    // Reading, writing and the type tree share this sequence, so the order of the calls, the
    // alignment after the bool included, is the stored layout. A change here reaches all three
    // together, but data stored earlier no longer matches.
    transfer.Transfer(m_Width, "m_Width", kStoredFieldFlags);
    transfer.Transfer(m_Height, "m_Height", kStoredFieldFlags);
    transfer.Transfer(m_Depth, "m_Depth", kStoredFieldFlags);
    transfer.Transfer(m_Format, "m_Format", kStoredFieldFlags);
    transfer.Transfer(m_MipMap, "m_MipMap", kStoredFieldFlags);
    transfer.Align();
    transfer.Transfer(m_DataSize, "m_DataSize", kStoredFieldFlags);
    m_TextureSettings.Transfer(transfer);
}

void Texture3D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Texture3D", this, kNoFieldFlags);
    TransferName(transfer);
    TransferFields(transfer);
    transfer.TransferTypelessData("image data", kImageDataFlags);
    transfer.EndTransfer();
}

void Texture3D::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
    const int32_t byteCount = m_Pixels != nullptr ? int32_t(m_DataSize) : 0;
    // The count precedes the bytes because TransferRead needs it to check and allocate.
    transfer.WriteArraySize(byteCount);
    transfer.TransferTypelessData(byteCount, m_Pixels);
}

bool Texture3D::IsStoredDataConsistent(size_t byteCount) const
{
    // Sides and format are checked before ComputeDataSize uses them; the bound of 1024 keeps its
    // 64-bit products from overflowing.
    if (m_Width < 0 || m_Height < 0 || m_Depth < 0 || m_Width > kMaxDimension || m_Height > kMaxDimension ||
        m_Depth > kMaxDimension)
        return false;
    if (!IsPowerOfTwoOrZero(m_Width) || !IsPowerOfTwoOrZero(m_Height) || !IsPowerOfTwoOrZero(m_Depth))
        return false;
    if (!IsVolumeFormat(int(m_Format)))
        return false;
    const uint64_t needed = ComputeDataSize(m_Width, m_Height, m_Depth, int(m_Format), m_MipMap);
    // Surplus bytes are accepted: 4 x 4 x 4 at 4 bytes per pixel without mip levels needs 256, so
    // 300 passes and 255 fails.
    return needed != 0 && needed <= byteCount;
}

void Texture3D::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
    // The old block is released first, so that a non-null m_Pixels further down can only mean the
    // block allocated in this call.
    ReleasePixels();
    DeleteGfxTexture();
    int32_t byteCount = 0;
    transfer.ReadArraySize(byteCount, 1);
    // A negative count cast straight to size_t would become huge and pass the size test, so it is
    // raised to 0 first.
    const bool consistent = IsStoredDataConsistent(size_t(std::max(byteCount, 0)));
    if (consistent)
        m_Pixels = AllocatePixels(size_t(byteCount));
    if (m_Pixels != nullptr && !transfer.TransferTypelessData(byteCount, m_Pixels, size_t(byteCount)))
        ReleasePixels();
    else if (m_Pixels == nullptr)
        transfer.TransferTypelessData(byteCount, nullptr, 0);
    // ComputeDataSize counts a zero side as 1, so an empty volume with 0 bytes fails the
    // consistency check too. This test keeps it from being reported as an error.
    const bool empty = byteCount == 0 && (m_Width == 0 || m_Height == 0 || m_Depth == 0);
    if (m_Pixels == nullptr && !empty)
    {
        ErrorStringObject(FormatString("Texture3D '%s': the stored size (%d x %d x %d), format %u and byte count %d "
                                       "disagree; the texture keeps no pixels",
                                       GetName(), m_Width, m_Height, m_Depth, m_Format, byteCount),
                          GetInstanceID());
        // The sizes go back to zero so that no method computes with sides that have no pixels
        // behind them.
        m_Width = m_Height = m_Depth = 0;
        m_DataSize = 0;
        if (!IsVolumeFormat(int(m_Format)))
            m_Format = kTexFormatARGB32;
        SetTexelSize(1.0f, 1.0f);
        return;
    }
    m_DataSize = uint32_t(byteCount);
    SetTexelSize(m_Width > 0 ? 1.0f / float(m_Width) : 1.0f, m_Height > 0 ? 1.0f / float(m_Height) : 1.0f);
}

void RegisterTexture3DClass()
{
    RegisterClassCallbacks(kTexture3DClassID, texture3d_detail::RegisterClass, nullptr, nullptr, nullptr);
}
