#pragma once
// A texture property's state as the device binds it: the texture in use with
// its dimension, the texture matrix and its coordinate generation, and the
// texture's mip bias. The texture-asset side (default textures, the texture's
// list of users, UV scale) comes with the textures code.

#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace Tintforge
{
enum TexEnvDimension
{
    kTexEnvDimensionNone = 0,
    kTexEnvDimension1D = 1,
    kTexEnvDimension2D = 2,
    kTexEnvDimension3D = 3,
    kTexEnvDimensionCube = 4,
    kTexEnvDimensionAny = 5, // accepts every texture
};

struct TexEnv
{
    int32_t dimension = kTexEnvDimensionAny; // of the texture in use
    int32_t declaredDimension = kTexEnvDimensionAny;
    TextureID texture = 0;                    // 0: none
    int32_t texGenMode = 0;
    float mipBias = 0.0f;
    Matrix4x4f matrix;                        // identity
    FastPropertyName matrixProperty;          // -1: the own matrix

    // Has a texture whose dimension is the wanted one (or "any" is wanted).
    bool IsUsableFor(int wantedDimension) const
    {
        return texture != 0 && (dimension == wantedDimension || wantedDimension == kTexEnvDimensionAny);
    }
};
}
