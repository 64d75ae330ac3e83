#pragma once
// A fixed-function draw state summed up for program generation: texture
// stages with their combiners, TexGen and matrices, lights, colour source,
// fog, alpha test and point size. A key starts with every byte 255.

#include <cstdint>
#include <cstring>

enum FixedFunctionFlags
{
    kFFLighting = 1 << 0,
    kFFSpecular = 1 << 1,
    kFFAllLightsDirectional = 1 << 2,
    kFFPoints = 1 << 3,
    kFFNoVertexColor = 1 << 4,      // the constant colour stands for the vertex colour
    kFFColorMaterialAmbientDiffuse = 1 << 5,
    kFFColorMaterialEmission = 1 << 6,
};

enum
{
    kFFMaxStages = 8,
    kFFMaxLights = 4, // lights the programs compute
};

struct FixedFunctionKey
{
    uint32_t colorCombiners[kFFMaxStages];
    uint32_t alphaCombiners[kFFMaxStages];
    int32_t texGenModes[kFFMaxStages];
    uint32_t lightTypes;        // 4 bits per light: 0 spot, 1 directional, other point
    uint32_t textureMatrixBits; // bit 2i: stage i uses its matrix; bit 2i+1: projective
    uint16_t flags;
    uint8_t cubeMapMask;
    uint8_t stageCount;
    uint8_t lightCount;
    int8_t fogMode;
    uint8_t alphaTestFunction; // compare function; 0 disabled, 8 always

    FixedFunctionKey() { std::memset(static_cast<void*>(this), 255, sizeof(*this)); }

    bool Has(int flag) const { return (flags & flag) != 0; }
    bool IsCubeMap(int stage) const { return (cubeMapMask >> stage) & 1; }
    bool UsesMatrix(int stage) const { return (textureMatrixBits >> (2 * stage)) & 1; }
    bool IsProjective(int stage) const { return (textureMatrixBits >> (2 * stage + 1)) & 1; }
    int LightType(int light) const { return int((lightTypes >> (4 * light)) & 15); }
};
