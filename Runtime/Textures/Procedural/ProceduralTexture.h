#pragma once
// ProceduralTexture: the texture asset that holds one output of a procedural
// material. Its device image is a generated image handed over by the
// generation queue, pixels baked into the asset, or until either exists an
// opaque blue 1 x 1 placeholder. It also carries what the linker needs to make
// its output: identifiers, kind, alpha source, format and mip setting.

#include <cstdint>
#include <vector>

#include "Runtime/Textures/Texture.h"

class ProceduralMaterial;
struct GeneratedImage;

// Width, height, mip count and format of an image; format 60 means none.
struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 60;

    bool operator==(const TextureParameters&) const = default;
};

class ProceduralTexture : public Texture
{
public:
    static constexpr int kClassID = 186;
    static constexpr int kNoFormat = 60;

    enum UploadState
    {
        kNothingUploaded = 0,
        kPlaceholderUploaded = 1,
        kBakedUploaded = 3,
        kGeneratedUploaded = 4,
    };
    enum UploadFlags : uint32_t
    {
        kImageOnDevice = 0x2,
        kRepointMaterial = 0x4,
    };

    explicit ProceduralTexture(MemoryLabel label);
    ~ProceduralTexture() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    void Reset() override;
    bool SkipInUnusedAssetScan() const override { return false; }
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    int GetDimension() const override { return 2; }
    bool ExtractScaledImage(ImageBuffer&, int) const override { return false; }
    int GetDataWidth() const override { return m_Uploaded.width; }
    int GetDataHeight() const override { return m_Uploaded.height; }
    bool HasMipMap() const override { return m_Uploaded.mipLevels != 1; }
    int CountMipmaps() const override { return m_Uploaded.mipLevels; }
    void UnloadFromGfxDevice(bool) override { ReleaseDeviceImage(); }
    // Nothing without a baked size; the baked pixels when held; otherwise the
    // object is re-read from its file, whose load uploads them again.
    void UploadToGfxDevice() override;

    // Main thread, from the queue's integration.
    void UploadGeneratedImage(GeneratedImage& image);
    void UploadBakedData();
    void UploadPlaceholder();
    void ReleaseDeviceImage();
    void ResetUploadedParameters() { m_Uploaded = TextureParameters(); }
    // Re-points the material's texture properties from the source texture to this one.
    void RepointMaterial();
    // A texture of its own for an "(Instance)" material, copied from source.
    static ProceduralTexture* CloneForMaterial(const ProceduralTexture& source, ProceduralMaterial& material);

    // ---- fields ----
    int GetSubstanceMaterialID() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterialID(int instanceID) { m_SubstanceMaterial = instanceID; }
    ProceduralMaterial* GetMaterial() const { return m_Material; }
    void SetMaterial(ProceduralMaterial* material) { m_Material = material; }
    uint64_t GetSubstanceTextureUID() const { return m_SubstanceTextureUID; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint64_t GetAlphaSourceUID() const { return m_AlphaSourceUID; }
    void SetAlphaSourceUID(uint64_t uid) { m_AlphaSourceUID = uid; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int alphaSource) { m_AlphaSource = alphaSource; }
    bool IsAlphaSourceGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    int GetMipmaps() const { return m_Mipmaps; }
    void SetMipmaps(int mipmaps) { m_Mipmaps = mipmaps; }
    int GetFormat() const { return m_Format; }
    // Values outside 0 to 3 become 0; the device format follows.
    void SetFormat(int format);
    int GetDeviceFormat() const { return m_DeviceFormat; }
    uint32_t GetLinkedOutputIdentifier() const { return m_LinkedOutputIdentifier; }
    void SetLinkedOutputIdentifier(uint32_t identifier) { m_LinkedOutputIdentifier = identifier; }
    uint32_t GetUploadFlags() const { return m_UploadFlags; }
    int GetUploadState() const { return m_UploadState; }
    const TextureParameters& GetUploadedParameters() const { return m_Uploaded; }
    const std::vector<uint8_t>& GetBakedData() const { return m_BakedData; }
    void SetBakedData(std::vector<uint8_t> bytes, const TextureParameters& parameters);
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    TextureID GetSourceTextureID() const { return m_SourceTextureID; }

    // Kit format code for a device format: 7 for the PVRTC formats, else 0.
    static int KitFormatCode(int deviceFormat);

private:
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    void ApplyDeviceFormat();
    void Upload(const uint8_t* data, size_t size, const TextureParameters& image, uint32_t newTexture, int skipLevels,
                int colorSpace);
    bool BakedDataMatchesParameters() const;

    int32_t m_SubstanceMaterial = 0;
    uint64_t m_SubstanceTextureUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    uint64_t m_AlphaSourceUID = 0;
    bool m_AlphaSourceIsGrayscale = true;
    int32_t m_Mipmaps = 0;
    int32_t m_Format = 0;
    std::vector<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;

    ProceduralMaterial* m_Material = nullptr;
    uint32_t m_LinkedOutputIdentifier = 0;
    uint32_t m_UploadFlags = 0;
    int32_t m_UploadState = kNothingUploaded;
    int32_t m_DeviceFormat = 0;
    TextureParameters m_Uploaded;
    TextureID m_SourceTextureID = 0;
};

ProceduralTexture* CreateProceduralTexture(AwakeFromLoadMode mode);
void RegisterProceduralTextureClass();
