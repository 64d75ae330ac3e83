#pragma once
// The fixed-function state a draw of the Metal device is drawn with when no
// program is bound, summed up for the programs the device writes for it:
// texture units with their combiners, coordinate generation and matrices,
// lights, colour source, fog and alpha test. Every byte is zero before the
// fields are filled. (The OpenGL ES devices have a key of their own.)
//
// Two orders: the vertex order reads what the vertex program depends on, the
// fragment order what the fragment program does.

#include <cstdint>
#include <cstring>

enum MetalFixedFunctionFlags
{
    kMetalFFLighting = 0x1,
    kMetalFFSpecular = 0x2,
    kMetalFFAllLightsDirectional = 0x4,  // also with lighting on and no lights
    kMetalFFNoVertexColor = 0x10,
    kMetalFFColorMaterialAmbientDiffuse = 0x20,
    kMetalFFColorMaterialEmission = 0x40,
    kMetalFFHasNormals = 0x100,
};

struct MetalFixedFunctionKey
{
    enum
    {
        kMaxUnits = 8,
        kMaxLights = 8,
    };

    uint32_t colorCombiners[kMaxUnits];
    uint32_t alphaCombiners[kMaxUnits];
    // 0 off, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflection, 5 cube normal.
    uint32_t texGenModes[kMaxUnits];
    // 4 bits a light: 0 spot, 1 directional, 2 point.
    uint32_t lightTypes;
    // Bit 2i: unit i has a texture matrix or generated coordinates; bit 2i + 1: projected coordinates.
    uint32_t texMatrixFlags;
    uint16_t flags;
    uint8_t cubeMask;
    uint8_t unitCount;
    uint8_t lightCount;
    // 0 none, 1 linear, 2 exp, 3 exp2.
    int8_t fogMode;
    // The alpha test's compare function; 0 when off or always.
    int8_t alphaTest;

    MetalFixedFunctionKey() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

    bool Has(int flag) const { return (flags & flag) != 0; }
    bool IsCube(int unit) const { return ((cubeMask >> unit) & 1) != 0; }
    bool UsesMatrix(int unit) const { return ((texMatrixFlags >> (2 * unit)) & 1) != 0; }
    bool IsProjected(int unit) const { return ((texMatrixFlags >> (2 * unit + 1)) & 1) != 0; }
    int LightType(int light) const { return int((lightTypes >> (4 * light)) & 15); }
};

struct MetalFixedFunctionVertexOrder
{
    bool operator()(const MetalFixedFunctionKey& a, const MetalFixedFunctionKey& b) const;
};

struct MetalFixedFunctionFragmentOrder
{
    bool operator()(const MetalFixedFunctionKey& a, const MetalFixedFunctionKey& b) const;
};

// Whether a combiner word of the unit (below unitCount) reads its texture.
bool IsTextureUnitUsedByCombiners(const MetalFixedFunctionKey& key, int unit);
