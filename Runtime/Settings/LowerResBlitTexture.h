#pragma once
// Stands for a texture the presenter owns (a render target drawn at a lower
// resolution), so that the engine's blit can draw it onto the display. Its
// user sets the size, the texel size and the device handle before each use.

#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Textures/Texture2D.h"

class LowerResBlitTexture : public Texture
{
public:
    // An ordinary two-dimensional texture.
    static constexpr int kDimension = 2;

    int GetDataWidth() const override { return width; }
    int GetDataHeight() const override { return height; }
    bool HasMipMap() const override { return false; }
    int GetDimension() const { return kDimension; }
    // Its pixels live on the device only.
    bool ExtractImage() const { return false; }

    int width = 0;
    int height = 0;
    float texelSizeX = 0.0f;
    float texelSizeY = 0.0f;
    TextureID textureID = 0;
};
