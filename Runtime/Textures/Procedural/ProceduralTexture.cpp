/*
 * Carries one procedural output from its asset fields to a device texture. Loading uploads baked
 * pixels if the asset has them and a placeholder otherwise; later the generation queue hands over
 * finished images, which replace either. The upload state and the on-device flag record what the
 * device holds and decide whether a load uploads at all and whether there is an image to delete. A
 * texture cloned for an instance material starts on the placeholder, and its material is switched
 * over to it when its first generated image arrives.
 */
#include "Runtime/Textures/Procedural/ProceduralTexture.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Procedural/GeneratedImage.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"

namespace proceduraltexture_detail
{
// The placeholder: one opaque blue ARGB32 pixel.
const uint8_t kPlaceholderPixel[4] = { 0xFF, 0x00, 0x00, 0xFF };
constexpr int kPlaceholderFormat = kTexFormatARGB32;

// Format 0 ends in the default branch and so gives PVRTC_RGBA4, as would a value outside 0 to 3.
int DeviceFormatFor(int format)
{
    switch (format)
    {
    case 1:
    case 3:
        return kTexFormatRGBA32;
    case 2:
        return kTexFormatPVRTC_RGB4;
    default:
        return kTexFormatPVRTC_RGBA4;
    }
}

int SanitisedFormat(int format) { return format >= 0 && format <= 3 ? format : 0; }

template <class TransferFunction>
void TransferParameters(TransferFunction& transfer, TextureParameters& p, const char* name)
{
    BeginTransferRecord(transfer, name, "TextureParameters", &p);
    transfer.Transfer(p.width, "width");
    transfer.Transfer(p.height, "height");
    transfer.Transfer(p.mipLevels, "mipLevels");
    transfer.Transfer(p.textureFormat, "textureFormat");
    EndTransferRecord(transfer);
}

// The baked bytes: a 32-bit count, the bytes, alignment; on reading they may
// come from the resource image.
void TransferBakedBytes(BinaryReadTransfer& transfer, std::vector<uint8_t>& bytes)
{
    int32_t count = 0;
    // This route copies the bytes out of the image, because the vector must own what it later
    // uploads and frees.
    if (transfer.GetCachedReader().HasActiveResourceImage())
    {
        const uint8_t* stored = transfer.ReadResourceImageArray(1, count);
        if (stored != nullptr && count > 0)
            bytes.assign(stored, stored + count);
        else
            bytes.clear();
        return;
    }
    transfer.ReadArraySize(count, 1);
    // A negative count gives an empty vector. A failed read also leaves it empty, which
    // AwakeFromLoad treats as having no baked pixels.
    bytes.resize(size_t(std::max(count, 0)));
    if (!transfer.TransferTypelessData(count, bytes.data(), bytes.size()))
        bytes.clear();
}

void TransferBakedBytes(BinaryWriteTransfer& transfer, std::vector<uint8_t>& bytes)
{
    transfer.WriteArraySize(int32_t(bytes.size()));
    transfer.TransferTypelessData(int32_t(bytes.size()), bytes.data());
}

void TransferBakedBytes(TypeTreeTransfer& transfer, std::vector<uint8_t>& bytes)
{
    transfer.TransferVectorOfValues(bytes, "m_BakedData");
    transfer.Align();
}

void TransferBakedBytes(RemapPPtrTransfer&, std::vector<uint8_t>&) {}

void RegisterClass()
{
    // The base class has to be registered first, since the next call names it as the parent.
    RegisterBaseClassIfMissing(kTextureClassID);
    Object::RegisterClass(ProceduralTexture::kClassID, kTextureClassID, "ProceduralTexture", sizeof(ProceduralTexture),
                          ProduceObject<ProceduralTexture>, false);
}
} // namespace proceduraltexture_detail

using namespace proceduraltexture_detail;

ProceduralTexture::ProceduralTexture(MemoryLabel label) : Texture(label) {}

// Must be entered with the object creation lock held, since it is released and retaken around the
// removal. If no material pointer was set, the stored ID is looked up instead, and an object of
// another class counts as none. The whole material leaves the queue, not just this output.
ProceduralTexture::~ProceduralTexture()
{
    ProceduralMaterial* material = m_Material;
    if (material == nullptr)
        material = dynamic_cast<ProceduralMaterial*>(Object::IDToPointer(m_SubstanceMaterial));
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue(); queue != nullptr && material != nullptr)
    {
        // The removal may wait for the worker, which must be able to create and find objects meanwhile.
        UnlockObjectCreation();
        queue->RemoveMaterial(*material);
        LockObjectCreation();
    }
    ReleaseDeviceImage();
}

void ProceduralTexture::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

int ProceduralTexture::KitFormatCode(int deviceFormat)
{
    return deviceFormat == kTexFormatPVRTC_RGB4 || deviceFormat == kTexFormatPVRTC_RGBA4 ? 7 : 0;
}

// SetFormat(7), for example, stores 0 and selects PVRTC_RGBA4. An image already on the device is
// not touched.
void ProceduralTexture::SetFormat(int format)
{
    m_Format = SanitisedFormat(format);
    m_DeviceFormat = DeviceFormatFor(m_Format);
}

// Only stores the bytes. Whether they fit the parameters is checked when they are uploaded.
void ProceduralTexture::SetBakedData(std::vector<uint8_t> bytes, const TextureParameters& parameters)
{
    m_BakedData = std::move(bytes);
    m_BakedParameters = parameters;
}

// The device format is not serialized, so it has to be derived again from the format after each
// load. A lightmap format of 3 is replaced by 4 in the field itself, so a later write stores 4.
void ProceduralTexture::ApplyDeviceFormat()
{
    m_DeviceFormat = DeviceFormatFor(m_Format);
    if (m_LightmapFormat == 3)
        m_LightmapFormat = 4;
}

void ProceduralTexture::AwakeFromLoadThreaded() { ApplyDeviceFormat(); }

void ProceduralTexture::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeFromLoad(mode);
    if ((mode & 2) == 0)
        ResolveInstanceID(m_SubstanceMaterial);
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // States below 2 are nothing and placeholder, so a repeated load does not overwrite a
        // baked or generated image. Releasing the device image resets the state to nothing, which
        // is what lets a re-read from disk upload again.
        if (m_UploadState < 2)
            UploadBakedData();
    }
    else if (m_UploadState == kNothingUploaded)
        UploadPlaceholder();
    ApplyDeviceFormat();
}

void ProceduralTexture::Upload(const uint8_t* data, size_t size, const TextureParameters& image, uint32_t newTexture,
                               int skipLevels, int colorSpace)
{
    if (GfxDevice* device = GetGfxDevice())
        device->UploadTexture2D(m_TexID, TextureDimension(2), data, int(size), image.width, image.height,
                                image.textureFormat, image.mipLevels, newTexture, skipLevels, m_LightmapFormat,
                                colorSpace);
}

// Does nothing when no image is recorded, so it can be called before any upload. The uploaded
// parameters stay as they are, and the size getters keep reporting the last image.
void ProceduralTexture::ReleaseDeviceImage()
{
    if ((m_UploadFlags & kImageOnDevice) == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TexID);
    m_UploadFlags &= ~kImageOnDevice;
    m_UploadState = kNothingUploaded;
}

void ProceduralTexture::UploadPlaceholder()
{
    ReleaseDeviceImage();
    Upload(kPlaceholderPixel, sizeof(kPlaceholderPixel), TextureParameters{ 1, 1, 1, kPlaceholderFormat }, 1, 0, 0);
    m_UploadFlags |= kImageOnDevice;
    m_UploadState = kPlaceholderUploaded;
    // Sampler settings go to an existing device texture, so they follow the upload here and in the
    // other upload paths.
    m_TextureSettings.Apply(m_TexID, 2, false, 0);
}

// Stored baked bytes must hold the whole chain their parameters describe.
bool ProceduralTexture::BakedDataMatchesParameters() const
{
    const TextureParameters& p = m_BakedParameters;
    // The ranges are checked before the size is computed, so the computation sees only bounded
    // dimensions and a known format.
    if (p.width <= 0 || p.height <= 0 || p.width > 16384 || p.height > 16384 || p.mipLevels < 1 ||
        p.mipLevels > CalculateMipMapCount3D(p.width, p.height, 1) || !IsValidTextureFormat(p.textureFormat))
        return false;
    const size_t needed = ComputeMipmapSize(p.width, p.height, p.textureFormat, p.mipLevels);
    // The match is exact, so surplus bytes fail too. A 4 x 4 RGBA32 image with 3 levels needs 64 +
    // 16 + 4 = 84 bytes.
    return needed != 0 && needed == m_BakedData.size();
}

void ProceduralTexture::UploadBakedData()
{
    if (!BakedDataMatchesParameters())
    {
        ErrorStringObject(FormatString("Procedural texture '%s': its baked pixels (%zu bytes) do not match their "
                                       "size %d x %d, %d levels, format %d",
                                       GetName(), m_BakedData.size(), m_BakedParameters.width,
                                       m_BakedParameters.height, m_BakedParameters.mipLevels,
                                       m_BakedParameters.textureFormat),
                          GetInstanceID());
        // Dropping the bytes keeps a later call from trying the same mismatched data again.
        m_BakedData.clear();
        UploadPlaceholder();
        return;
    }
    ReleaseDeviceImage();
    Upload(m_BakedData.data(), m_BakedData.size(), m_BakedParameters, 1, 0, GetActiveColorSpace());
    m_UploadFlags |= kImageOnDevice;
    m_UploadState = kBakedUploaded;
    m_TextureSettings.Apply(m_TexID, 2, m_BakedParameters.mipLevels != 1, GetActiveColorSpace());
    // Recorded so that a generated image with the same size, levels and format can reuse this
    // device texture.
    m_Uploaded = m_BakedParameters;
    // The memory is given back after the upload; clear alone would keep the capacity. The baked
    // parameters stay, because their width tells UploadToGfxDevice that there are pixels to read
    // again from disk.
    m_BakedData.clear();
    m_BakedData.shrink_to_fit();
}

void ProceduralTexture::UploadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
    {
        UploadBakedData();
        return;
    }
    if (PersistentManager* manager = GetPersistentManager())
        manager->ReloadFromDisk(this);
}

void ProceduralTexture::UploadGeneratedImage(GeneratedImage& image)
{
    // A count of 0 stands for the full chain, so 512 x 512 becomes 10 levels. The result is
    // written back into the caller's image.
    if (image.mipCount == 0)
        image.mipCount = uint8_t(CalculateMipMapCount3D(image.width, image.height, 1));
    const TextureParameters generated{ image.width, image.height, image.mipCount, m_DeviceFormat };
    uint32_t newTexture = 0;
    // The device texture is updated in place only if size, level count and format all match the
    // last upload. Going from 256 x 256 to 512 x 512 deletes it and creates a new one.
    if (!(generated == m_Uploaded))
    {
        ReleaseDeviceImage();
        newTexture = 1;
    }
    const size_t size = ComputeMipmapSize(image.width, image.height, m_DeviceFormat, image.mipCount);
    // The cap leaves at least one level to upload: with a limit of 3 and 2 levels, only 1 is
    // skipped.
    const int skip = std::min(GetMasterTextureLimit(), int(image.mipCount) - 1);
    Upload(image.pixels, size, generated, newTexture, skip, GetActiveColorSpace());
    m_UploadFlags |= kImageOnDevice;
    m_Uploaded = generated;
    // Copying is limited to the two formats with 4 bytes per pixel, which the size below relies
    // on; 256 x 256 gives 262144 bytes. The copy takes the place of any baked pixels, so
    // UploadToGfxDevice would upload it.
    if (m_Material != nullptr && m_Material->HasFlag(ProceduralMaterial::kFlagKeepReadableCopy) &&
        (m_DeviceFormat == kTexFormatRGBA32 || m_DeviceFormat == kTexFormatARGB32))
    {
        // The readable copy is the top level only, so its parameters say one level.
        m_BakedData.assign(image.pixels, image.pixels + size_t(image.width) * image.height * 4);
        m_BakedParameters = TextureParameters{ image.width, image.height, 1, m_DeviceFormat };
    }
    // Waiting until the image is on the device means an instance material keeps showing the source
    // texture, not the placeholder, in the meantime.
    if (m_UploadFlags & kRepointMaterial)
        RepointMaterial();
    m_TextureSettings.Apply(m_TexID, 2, image.mipCount != 1, GetActiveColorSpace());
    m_UploadState = kGeneratedUploaded;
}

void ProceduralTexture::RepointMaterial()
{
    if (m_Material != nullptr)
    {
        const Tintforge::PropertySheet* sheet = m_Material->GetPropertiesBuilt();
        // Names are collected first because SetTexture changes the material's properties, which
        // must not happen while they are being iterated.
        std::vector<FastPropertyName> repointed;
        if (sheet != nullptr)
            for (const auto& [name, property] : sheet->GetTextureProperties())
                if (property.texEnv != nullptr && property.texEnv->GetAssignedTexture() == m_SourceTextureID)
                    repointed.push_back(name);
        for (FastPropertyName name : repointed)
            m_Material->SetTexture(name, this);
    }
    // Cleared even if there was no material or no match, so the search is not repeated for later
    // images.
    m_UploadFlags &= ~kRepointMaterial;
}

// The new texture has already been through AwakeFromLoad, so it holds the placeholder before the
// fields are copied. Baked pixels and the linked output identifier are not taken over from the
// source.
ProceduralTexture* ProceduralTexture::CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial& material)
{
    ProceduralTexture* copy = CreateProceduralTexture(kCreatedAwakeFromLoad);
    copy->m_SubstanceMaterial = material.GetInstanceID();
    copy->m_Material = &material;
    copy->m_SubstanceTextureUID = source.m_SubstanceTextureUID;
    copy->m_Type = source.m_Type;
    copy->m_AlphaSource = source.m_AlphaSource;
    copy->m_AlphaSourceUID = source.m_AlphaSourceUID;
    copy->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    copy->m_Mipmaps = source.m_Mipmaps;
    copy->m_Format = source.m_Format;
    copy->m_DeviceFormat = source.m_DeviceFormat;
    // RepointMaterial later looks for this ID to find the properties that still show the source
    // texture.
    copy->m_SourceTextureID = source.GetTextureID();
    copy->SetName(source.GetName());
    copy->m_UploadFlags |= kRepointMaterial;
    copy->SetLightmapFormat(source.GetLightmapFormat());
    copy->SetStoredColorSpace(source.GetStoredColorSpace());
    return copy;
}

// Reading, writing and the type tree share this one sequence, so its order is the stored layout
// and a change affects all three.
template <class TransferFunction>
void ProceduralTexture::TransferFields(TransferFunction& transfer)
{
    // Cleaned before the transfer so a write cannot store an out-of-range format, and again after
    // it so a read cannot keep one: a stored 9 becomes 0.
    m_Format = SanitisedFormat(m_Format);
    transfer.TransferPPtr(m_SubstanceMaterial, "m_SubstanceMaterial", "PPtr<ProceduralMaterial>");
    transfer.Transfer(m_SubstanceTextureUID, "m_SubstanceTextureUID");
    transfer.Transfer(m_Type, "Type");
    transfer.Transfer(m_AlphaSource, "AlphaSource");
    transfer.Transfer(m_AlphaSourceUID, "m_AlphaSourceUID");
    transfer.Transfer(m_AlphaSourceIsGrayscale, "AlphaSourceIsGrayscale");
    // Pads after the one-byte bool so that the next 32-bit field starts aligned.
    transfer.Align();
    transfer.Transfer(m_Mipmaps, "m_Mipmaps");
    transfer.Transfer(m_Format, "Format");
    m_Format = SanitisedFormat(m_Format);
    m_TextureSettings.Transfer(transfer);
    TransferBakedBytes(transfer, m_BakedData);
    TransferParameters(transfer, m_BakedParameters, "m_BakedParameters");
    transfer.Transfer(m_LightmapFormat, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
}

void ProceduralTexture::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

void ProceduralTexture::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    TransferFields(transfer);
}

void ProceduralTexture::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // The material is the only object reference among the serialized fields, so the rest need no
    // remapping.
    transfer.RemapPPtr(m_SubstanceMaterial);
    m_Format = SanitisedFormat(m_Format);
}

void ProceduralTexture::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ProceduralTexture", this, kNoFieldFlags);
    TransferName(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

ProceduralTexture* CreateProceduralTexture(AwakeFromLoadMode mode)
{
    ProceduralTexture* texture = static_cast<ProceduralTexture*>(
        Object::CreateByClassID(ProceduralTexture::kClassID, 0, kMemTexture, kCreateObjectDefault));
    // Reset comes first because AwakeFromLoad uploads the placeholder and applies the texture
    // settings, which must hold their defaults by then.
    texture->Reset();
    texture->AwakeFromLoad(mode);
    return texture;
}

void RegisterProceduralTextureClass()
{
    RegisterClassCallbacks(ProceduralTexture::kClassID, proceduraltexture_detail::RegisterClass, nullptr, nullptr,
                           nullptr);
}
