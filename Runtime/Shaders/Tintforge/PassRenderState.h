#pragma once
// The render state of a runtime pass: blend, alpha test, depth, cull, offset
// and stencil settings, fixed-function lighting, material, colour and fog, the
// six program slots, and the device state objects made for each key (a hash of
// the property values the state reads). Every value may come from a property.

#include <cstdint>
#include <vector>

#include "Runtime/Shaders/ParserValue.h"

class SortedIntSet;
class VertexChannelBinding;
struct DeviceBlendState;
struct DeviceDepthState;
struct DeviceRasterState;
struct DeviceStencilState;

namespace Tintforge
{
class Program;
class PropertySheet;
class SubProgram;
struct ParserPassState;

// Compare function, pass, fail and depth-fail operations.
struct StencilOpSet
{
    ParserValue comp;
    ParserValue pass;
    ParserValue fail;
    ParserValue zFail;

    StencilOpSet();
    // Literal compare always (8) and three literal keeps (0).
    bool IsDefault() const;
};

class PassRenderState
{
public:
    enum { kProgramSlotCount = 6 };

    struct CacheEntry
    {
        int32_t key = 0;
        DeviceBlendState* blend = nullptr;
        DeviceDepthState* depth = nullptr;
        DeviceRasterState* raster = nullptr;
        DeviceStencilState* stencil = nullptr;
    };

    PassRenderState();
    ~PassRenderState();
    PassRenderState(const PassRenderState&) = delete;
    PassRenderState& operator=(const PassRenderState&) = delete;

    // Copies the parsed state, counting the plain properties its fixed-function
    // values read into both lists, and makes the device states of key 0 against
    // the global property sheet.
    void FillFromParser(const ParserPassState& state, std::vector<int32_t>& subShaderPropertyIDs,
                        SortedIntSet& passPropertyIDs);
    // Makes sure a cache entry with this key exists.
    void CreateDeviceStates(int32_t key, const PropertySheet* sheet);
    // Fills the dependency IDs and the outside flag; adds the IDs to shaderIDs once each.
    void CollectDependencies(const PropertySheet* defaultSheet, std::vector<int32_t>& shaderIDs);
    // Stores a usable program (one more reference) and returns its channel mask;
    // an unusable one marks the state and gives 0; null gives 0.
    uint32_t SetProgram(int programType, Program* program);
    // The device's blend capabilities against the first cache entry.
    bool IsSupported() const;
    // The variant of every slot for the global keyword set; when a slot has no
    // match (or a fragment GLSL program lacks its vertex half) every slot takes
    // the error shader's first pass programs and the shader is noted.
    void SelectPrograms(int32_t shaderInstanceID, SubProgram* outPrograms[kProgramSlotCount]) const;
    // Sets fog, programs, lighting, material, colour, blend, depth, raster and
    // (while the pass stencil switch is on and a stencil buffer exists) stencil
    // state; returns the vertex variant's channel binding or null.
    const VertexChannelBinding* Apply(int32_t key, const PropertySheet* sheet, int32_t shaderInstanceID);
    bool UsesShadowKeywords() const;
    void ReleasePrograms();

    Program* GetProgram(int programType) const { return m_Programs[programType]; }
    bool HasUnusableProgram() const { return m_UnusableProgram; }
    bool DependsOnOutsideProperties() const { return m_DependsOnOutside; }
    const std::vector<int32_t>& GetDependencyIDs() const { return m_DependencyIDs; }
    const std::vector<CacheEntry>& GetCache() const { return m_Cache; }

    ParserValue alphaTestRef;
    ParserValue shininess;
    ParserColor color;
    ParserColor diffuse;
    ParserColor ambient;
    ParserColor specular;
    ParserColor emission;
    ParserValue stencilRef;
    bool lighting = false;
    bool separateSpecular = false;
    ParserValue fogStart;
    ParserValue fogEnd;
    ParserValue fogDensity;
    ParserColor fogColor;
    int32_t fogMode = 0; // -1: the global fog mode
    int32_t colorMaterial = 0;
    ParserValue srcBlend;
    ParserValue dstBlend;
    ParserValue srcBlendAlpha;
    ParserValue dstBlendAlpha;
    ParserValue blendOp;
    ParserValue blendOpAlpha;
    ParserValue colorMask;
    ParserValue alphaTest;
    ParserValue alphaToMask;
    ParserValue zWrite;
    ParserValue zTest;
    ParserValue cull;
    ParserValue offsetUnits;
    ParserValue offsetFactor;
    ParserValue stencilReadMask;
    ParserValue stencilWriteMask;
    StencilOpSet stencilOp;
    StencilOpSet stencilOpFront;
    StencilOpSet stencilOpBack;

private:
    const CacheEntry* FindCacheEntry(int32_t key) const;
    bool HasPrograms() const
    {
        for (const Program* program : m_Programs)
            if (program != nullptr)
                return true;
        return false;
    }

    Program* m_Programs[kProgramSlotCount] = {};
    bool m_UnusableProgram = false;
    std::vector<int32_t> m_DependencyIDs;
    bool m_DependsOnOutside = false;
    std::vector<CacheEntry> m_Cache;
};

// The key of a list of property IDs: MurmurHash2A (seed 0x9747B28C) of their
// current floats in list order; 0 for an empty list.
int32_t HashStateProperties(const std::vector<int32_t>& ids, const PropertySheet* sheet);
}
