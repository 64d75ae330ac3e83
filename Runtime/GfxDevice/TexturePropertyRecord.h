#pragma once
// The part of a material's texture property that binding it to a unit reads.
// The shader code owns the full record.

#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Math/Matrix4x4f.h"

struct TexturePropertyRecord
{
    enum
    {
        kDimensionMask = 0x000F,
        kTexGenShift = 4,
        kTexGenMask = 0x00F0,
        kIdentityMatrixFlag = 0x0100,
    };

    TextureID textureID = 0;
    int32_t textureUnit = 0;
    float mipBias = 0.0f;
    // Bits 0-3 texture dimension, 4-7 texture-coordinate generation, bit 8 identity matrix.
    uint16_t flags = 0;
    Matrix4x4f matrix;

    int GetDimension() const { return flags & kDimensionMask; }
    int GetTexGenMode() const { return (flags & kTexGenMask) >> kTexGenShift; }
    bool IsIdentityMatrix() const { return (flags & kIdentityMatrixFlag) != 0; }
};

// Binds the texture to the unit on the real device; units 0-7 also get their
// fixed-function texture transform (the device has no transform state above them).
void BindTextureOnRealDevice(int unit, int samplerUnit, const TexturePropertyRecord& record);
