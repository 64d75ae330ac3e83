#pragma once
// Stands for a texture the presenter owns (a render target drawn at a lower
// resolution), so that the engine's blit can draw it onto the display. Its
// user sets the size, the texel size and the device handle before each use.
// It answers the class of Texture and is not in the class registry: it can
// only be made by code (CreateLowerResBlitTexture).

#include "Runtime/Textures/Texture.h"

class LowerResBlitTexture : public Texture
{
public:
    explicit LowerResBlitTexture(MemoryLabel label) : Texture(label) {}

    int GetDimension() const override { return kTexDim2DValue; }
    // Its pixels live on the device only.
    bool ExtractScaledImage(ImageBuffer&, int) const override { return false; }
    int GetDataWidth() const override { return width; }
    int GetDataHeight() const override { return height; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    // The presenter's device handle.
    void SetTextureID(TextureID texture) { m_TexID = texture; }

    int width = 0;
    int height = 0;

private:
    static constexpr int kTexDim2DValue = 2;
};

// Allocated with the label of objects made by code, given a run-time instance ID,
// reset and awoken (mode 4), with hide flags 13.
LowerResBlitTexture* CreateLowerResBlitTexture();
