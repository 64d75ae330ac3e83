// The stored form of Texture2D and the checks a read makes before it keeps
// any pixels: stored data may come from downloaded bundles.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/TextureSize.h"
#include "Runtime/Textures/Texture2D.h"

namespace texture2dtransfer_detail
{
// Field flags the stored type tree carries on these nodes.
constexpr int32_t kSizeFieldFlags = 16;
constexpr int32_t kFormatFieldFlags = 1;

bool IsPVRTCFormat(int format)
{
    return format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
}
}

using namespace texture2dtransfer_detail;

template <class TransferFunction>
void Texture2D::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Width, "m_Width", kSizeFieldFlags);
    transfer.Transfer(m_Height, "m_Height", kSizeFieldFlags);
    transfer.Transfer(m_CompleteImageSize, "m_CompleteImageSize", kSizeFieldFlags);
    transfer.Transfer(m_TextureFormat, "m_TextureFormat", kFormatFieldFlags);
    transfer.Transfer(m_MipMap, "m_MipMap", kSizeFieldFlags);
    transfer.Transfer(m_IsReadable, "m_IsReadable");
    transfer.Transfer(m_ReadAllowed, "m_ReadAllowed", kSizeFieldFlags);
    transfer.Align();
    transfer.Transfer(m_ImageCount, "m_ImageCount", kSizeFieldFlags);
    transfer.Transfer(m_TextureDimension, "m_TextureDimension", kFormatFieldFlags);
    m_TextureSettings.Transfer(transfer);
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

template void Texture2D::TransferFields(BinaryReadTransfer&);
template void Texture2D::TransferFields(BinaryWriteTransfer&);
template void Texture2D::TransferFields(TypeTreeTransfer&);

void Texture2D::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "Texture2D", this, kNoFieldFlags);
    TransferTypeTreeFields(transfer);
    transfer.EndTransfer();
}

void Texture2D::TransferTypeTreeFields(TypeTreeTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
    transfer.TransferTypelessData("image data", kFormatFieldFlags);
}

void Texture2D::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
    // Pixels dropped after upload are written as none.
    const int64_t stored = int64_t(m_ImageCount) * int64_t(m_CompleteImageSize);
    const int32_t byteCount = m_Pixels != nullptr && stored > 0 && size_t(stored) <= m_PixelBytes ? int32_t(stored) : 0;
    transfer.WriteArraySize(byteCount);
    transfer.TransferTypelessData(byteCount, m_Pixels);
}

bool Texture2D::IsStoredDataConsistent(size_t byteCount) const
{
    if (m_Width < 0 || m_Height < 0 || m_Width > kMaxDimension || m_Height > kMaxDimension)
        return false;
    if (!IsValidTextureFormat(m_TextureFormat) || m_ImageCount < 0 || m_CompleteImageSize < 0)
        return false;
    // A 2D texture's device dimension: 2, the old 1 (read as 2), or 0 while it holds no pixels.
    const bool dimensionValid = m_TextureDimension == kTexDim2D || m_TextureDimension == kTexDimDeprecated1D ||
                                (m_TextureDimension == kTexDimNone && byteCount == 0);
    if (!dimensionValid)
        return false;
    if (IsPVRTCFormat(m_TextureFormat) && m_Width > 0 && (!IsPowerOfTwoSize(m_Width) || !IsPowerOfTwoSize(m_Height)))
        return false;
    // Pixels are read with every side at least 1, so stored pixels are checked by that rule too.
    const int width = byteCount > 0 ? std::max(m_Width, 1) : m_Width;
    const int height = byteCount > 0 ? std::max(m_Height, 1) : m_Height;
    const size_t imageSize = m_MipMap ? ComputeFullMipmapSize(width, height, m_TextureFormat)
                                      : ComputeTextureImageSize(width, height, m_TextureFormat);
    if (size_t(m_CompleteImageSize) < imageSize)
        return false;
    // Pixels belong to at least one image.
    if (byteCount > 0 && m_ImageCount < 1)
        return false;
    return uint64_t(m_ImageCount) * uint64_t(m_CompleteImageSize) <= uint64_t(byteCount);
}

void Texture2D::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
    ReleasePixels();
    DeleteGfxTextures();

    int32_t byteCount = 0;
    const uint8_t* streamed = nullptr;
    CacheBlockReader& reader = transfer.GetCachedReader();
    if (reader.HasActiveResourceImage())
        streamed = transfer.ReadResourceImageArray(1, byteCount);
    else
        transfer.ReadArraySize(byteCount, 1);
    const bool consistent = byteCount >= 0 && IsStoredDataConsistent(size_t(byteCount)) &&
                            (byteCount == 0 || streamed != nullptr || !reader.HasActiveResourceImage());
    if (consistent && byteCount > 0)
        m_Pixels = AllocatePixels(size_t(byteCount));
    const size_t bytes = byteCount > 0 ? size_t(byteCount) : 0;
    if (m_Pixels != nullptr)
    {
        m_PixelBytes = bytes;
        if (streamed != nullptr)
            std::memcpy(m_Pixels, streamed, bytes);
        else if (!transfer.TransferTypelessData(byteCount, m_Pixels, bytes))
            ReleasePixels();
    }
    else if (streamed == nullptr)
        transfer.TransferTypelessData(byteCount, nullptr, 0);

    if (!consistent || (byteCount > 0 && m_Pixels == nullptr))
    {
        ErrorStringObject(FormatString("Texture2D '%s': the stored size (%d x %d), format %d, image count %d and "
                                       "byte count %d disagree; the texture keeps no pixels",
                                       GetName(), m_Width, m_Height, m_TextureFormat, m_ImageCount, byteCount),
                          GetInstanceID());
        ReleasePixels();
        m_Width = m_Height = 0;
        m_ImageCount = 0;
        m_CompleteImageSize = 0;
        m_TextureDimension = kTexDim2D;
        if (!IsValidTextureFormat(m_TextureFormat))
            m_TextureFormat = kTexFormatARGB32;
    }
    UpdateSizeDependentState();
}
