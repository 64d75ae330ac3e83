#pragma once
// Per-texture-unit state kept in the device's built-in parameter block. The shader
// code decides what the fields mean; here they only get their default state.

#include <cstdint>

#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Math/Matrix4x4f.h"

struct TexEnvRecord
{
    TexEnvRecord();

    int32_t textureID;
    int32_t dimension;
    uint8_t reserved0[48];
    float scaleX;
    float scaleY;
    int32_t texGen;
    Matrix4x4f matrix;
    int32_t propertyID;
    float texelScaleX;
    float texelScaleY;
    uint8_t reserved1[8];
    uint8_t identityMatrix;
    int32_t flags;
    int32_t samplerUnit;
};
