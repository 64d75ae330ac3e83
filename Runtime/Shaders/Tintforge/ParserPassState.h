#pragma once
// The fixed render state of a pass as the shader text writes it. The parser
// keeps a stack of these records: every block starts from a copy of the
// enclosing one, so state written above a pass is inherited by it.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Shaders/ParserValue.h"
#include "Runtime/Shaders/Tintforge/ParserChannelBinding.h"

namespace Tintforge
{
// Tag-name ID -> tag-value ID of the shader tag registry.
typedef std::map<int, int> ShaderTagMap;

// Stencil operations in text order: pass, fail, depth-fail, compare.
struct ParserStencilOp
{
    ParserValue pass;
    ParserValue fail;
    ParserValue zFail;
    ParserValue comp;

    ParserStencilOp();
};

struct ParserPassState
{
    ParserPassState();

    std::string name; // upper-cased
    ParserValue zTest;
    ParserValue zWrite;
    ParserValue alphaTest;
    ParserValue alphaTestRef;
    ParserValue shininess;
    ParserValue cull;
    ParserValue offsetFactor;
    ParserValue offsetUnits;
    bool lighting = false;
    ParserValue alphaToMask;
    ParserValue srcBlend;
    ParserValue dstBlend;
    ParserValue srcBlendAlpha;
    ParserValue dstBlendAlpha;
    ParserValue blendOp;
    ParserValue blendOpAlpha;
    ParserValue colorMask;
    ParserColor color;
    ParserColor diffuse;
    ParserColor ambient;
    ParserColor specular;
    ParserColor emission;
    bool separateSpecular = false;
    ParserStencilOp stencilOp;
    ParserStencilOp stencilOpFront;
    ParserStencilOp stencilOpBack;
    ParserValue stencilReadMask;
    ParserValue stencilWriteMask;
    ParserValue stencilRef;
    ParserValue fogStart;
    ParserValue fogEnd;
    ParserValue fogDensity;
    ParserColor fogColor;
    int32_t fogMode = -1; // -1: the scene's
    int32_t gpuProgramID = -1;
    int32_t colorMaterial = 0;
    ParserChannelBinding channels;
    ShaderTagMap tags;
    int32_t lod = 0;
};

// A value reference to a literal.
ParserValue MakeParserValue(float value);
// A colour reference of four literals.
ParserColor MakeParserColor(float r, float g, float b, float a);
}
