#pragma once
// The sampler settings every texture stores: filter mode, anisotropy, mip-map
// bias and wrap mode, and their application to the graphics device under the
// process-wide anisotropy bounds.

#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"

enum TextureFilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

struct GLTextureSettings
{
    int32_t m_FilterMode = kTexFilterBilinear;
    int32_t m_Aniso = 1;
    float m_MipBias = 0.0f;
    int32_t m_WrapMode = kTexWrapRepeat;

    void Reset() { *this = GLTextureSettings(); }
    // Filter mode clamped to 0..2, wrap mode to 0..1; anisotropy and bias stay.
    void CheckConsistency();
    // Anisotropy 0 or point filtering send 1; otherwise the level bounded by the
    // current limits. The device caps it at its own maximum.
    int GetEffectiveAnisotropy() const;
    // Sets the device's sampler state of one texture.
    void Apply(TextureID texture, int dimension, bool hasMipMap, int colorSpace) const;

    // "m_FilterMode", "m_Aniso", "m_MipBias", "m_WrapMode", 4 bytes each, no alignment.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// The process-wide anisotropy bounds that Apply uses.
void SetTextureAnisoLimits(int minimum, int maximum);
void GetTextureAnisoLimits(int& minimum, int& maximum);
