#pragma once
// Texture3D: a volume of width x height x depth pixels in one uncompressed
// format, optionally with mip levels, uploaded as a volume texture where the
// device has them. Its pixels always stay in memory.

#include <cstddef>
#include <cstdint>

#include "Runtime/Textures/Texture.h"

class Texture3D : public Texture
{
public:
    static constexpr int kClassID = kTexture3DClassID;
    static constexpr int kMaxDimension = 1024;

    explicit Texture3D(MemoryLabel label);
    ~Texture3D() override;

    int ReleaseMainThreadResources() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    size_t GetRuntimeMemorySize() const override { return m_DataSize; }
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    int GetDimension() const override { return kTexDim3DValue; }
    // The first slice of level 0, scaled bilinearly into the destination.
    bool ExtractScaledImage(ImageBuffer& destination, int imageIndex) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override { UploadTexture(true); }

    // Power-of-two sides of at most 1024 and an uncompressed format (1 to 9).
    bool InitTexture(int width, int height, int depth, int format, bool mipMaps);
    void UpdateImageData(bool rebuildMipMaps);
    void RebuildMipMap();
    // Skipped on a device without volume textures.
    void UploadTexture(bool forceFullUpload);

    int GetDepth() const { return m_Depth; }
    int GetFormat() const { return m_Format; }
    uint8_t* GetImageData() const { return m_Pixels; }
    uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

    // Bytes of all levels of a volume; 0 when it does not fit in 32 bits.
    static uint64_t ComputeDataSize(int width, int height, int depth, int format, bool mipMaps);

private:
    static constexpr int kTexDim3DValue = 3;

    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    bool IsStoredDataConsistent(size_t byteCount) const;
    uint8_t* AllocatePixels(size_t size) const;
    void ReleasePixels();
    void DeleteGfxTexture();

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    uint32_t m_Format = 5;
    uint8_t* m_Pixels = nullptr;
    uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};

void RegisterTexture3DClass();
