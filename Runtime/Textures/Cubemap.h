#pragma once
// Cubemap: a Texture2D whose pixels are six square power-of-two faces (+X, -X,
// +Y, -Y, +Z, -Z), each with the same mip chain, uploaded as one cube texture.
// It keeps the references to the six textures it was made from.

#include <vector>

#include "Runtime/Textures/Texture2D.h"

class Cubemap : public Texture2D
{
public:
    static constexpr int kClassID = kCubemapClassID;
    static constexpr int kFaceCount = 6;

    explicit Cubemap(MemoryLabel label);

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    int GetDimension() const override { return kTexDimCubeValue; }
    // Six faces whatever count is passed; refuses non-square or non-power-of-two faces.
    bool InitTexture(int width, int height, int format, int flags, int imageCount, uint64_t nativeTexture) override;
    // One cube upload, clamped; refused when the faces are not six squares.
    void UploadTexture(bool forceFullUpload) override;
    void RebuildMipMap() override;

    const std::vector<int32_t>& GetSourceTextures() const { return m_SourceTextures; }

private:
    static constexpr int kTexDimCubeValue = 4;

    template <class TransferFunction>
    void TransferSourceTextures(TransferFunction& transfer);

    std::vector<int32_t> m_SourceTextures;
};

void RegisterCubemapClass();
