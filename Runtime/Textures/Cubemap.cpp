/*
 * Sets up, uploads, re-mips and serializes textures made of six equal square faces, leaving most
 * of the work to Texture2D. The faces lie one after another in m_Pixels, m_CompleteImageSize bytes
 * apart, and both the upload and the mip rebuild depend on that layout. InitTexture has to succeed
 * before pixels can be filled, mipped and uploaded, and UploadTexture may drop the pixels at its
 * end. The four transfer methods share one template for the source references, so the stored data
 * and the type tree describe the same sequence.
 */
#include "Runtime/Textures/Cubemap.h"

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"
#include "Runtime/Textures/Image/ImageOperations.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/TextureSize.h"

namespace cubemap_detail
{
// Two 32-bit values per stored reference.
constexpr size_t kStoredReferenceSize = 8;

void RegisterClass()
{
    // The parent entry has to exist before the next call names it as the base class.
    RegisterBaseClassIfMissing(kTexture2DClassID);
    Object::RegisterClass(kCubemapClassID, kTexture2DClassID, "Cubemap", sizeof(Cubemap), ProduceObject<Cubemap>,
                          false);
}
}

using namespace cubemap_detail;

// Zero stands for "no source texture", so a new object holds six empty references.
Cubemap::Cubemap(MemoryLabel label) : Texture2D(label), m_SourceTextures(kFaceCount, 0)
{
}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int imageCount, uint64_t nativeTexture)
{
    (void)imageCount;
    // Both checks are needed: 100 x 100 fails here, while 128 x 64 passes here and fails the
    // square test below.
    if (!IsPowerOfTwoSize(width) || !IsPowerOfTwoSize(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    return Texture2D::InitTexture(width, width, format, flags, kFaceCount, nativeTexture);
}

void Cubemap::UploadTexture(bool forceFullUpload)
{
    if (m_Pixels == nullptr)
    {
        ErrorString("No Texture memory available to upload");
        return;
    }
    // The buffer holds fewer than six square faces: uploading would read past it.
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kFaceCount)
    {
        ErrorString("GetGLWidth() != GetGLHeight() || m_ImageCount != 6");
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || m_Width == 0)
        return;
    // The first upload is a full one whatever the caller asks for, because m_Uploaded is still
    // false.
    const bool fullUpload = forceFullUpload || !m_Uploaded;
    device->UploadTextureCube(m_TexID, m_Pixels, m_CompleteImageSize, GetGLWidth(), m_TextureFormat, CountMipmaps(),
                              fullUpload ? kUploadTextureFull : 0, GetActiveColorSpace());
    // Overwrites the stored wrap mode, so a repeat setting does not survive an upload. It must
    // come before ApplySettings, which sends the settings on.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_Uploaded = true;
    // Must stay last, since the upload above reads m_Pixels.
    DropPixelsIfUnreadable();
}

void Cubemap::RebuildMipMap()
{
    if (m_Pixels == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat))
    {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_ImageCount != kFaceCount)
    {
        ErrorStringObject("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // Each face gets its own mip chain behind its level 0. With m_CompleteImageSize 5460, face 2
    // starts at byte 10920.
    for (int face = 0; face < kFaceCount; ++face)
        CreateMipMap(m_Pixels + size_t(face) * size_t(m_CompleteImageSize), m_Width, m_Width, 1, m_TextureFormat);
}

template <class TransferFunction>
void Cubemap::TransferSourceTextures(TransferFunction& transfer)
{
    // The type tree describes the fields inside a reference, whereas the other transfers handle
    // the reference as one unit.
    TransferRecordVector(transfer, m_SourceTextures, "m_SourceTextures", "PPtr<Texture2D>", kStoredReferenceSize,
                         [](TransferFunction& t, int32_t& reference)
                         {
                             if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
                                 t.TransferPPtrFields(reference);
                             else
                                 t.TransferPPtr(reference);
                         });
    transfer.Align();
}

void Cubemap::TransferWrite(BinaryWriteTransfer& transfer)
{
    // The base fields come first here and in TransferRead; changing the order in one of them alone
    // would make stored data unreadable.
    Texture2D::TransferWrite(transfer);
    TransferSourceTextures(transfer);
}

void Cubemap::TransferRead(BinaryReadTransfer& transfer)
{
    Texture2D::TransferRead(transfer);
    TransferSourceTextures(transfer);
}

void Cubemap::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Texture2D::TransferRemapPPtrs(transfer);
    TransferSourceTextures(transfer);
}

void Cubemap::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // Opens the root node itself and adds only the base class's fields, so that m_SourceTextures
    // ends up inside the same root, after them.
    transfer.BeginTransfer("Base", "Cubemap", this, kNoFieldFlags);
    TransferTypeTreeFields(transfer);
    TransferSourceTextures(transfer);
    transfer.EndTransfer();
}

void RegisterCubemapClass()
{
    RegisterClassCallbacks(kCubemapClassID, cubemap_detail::RegisterClass, nullptr, nullptr, nullptr);
}
