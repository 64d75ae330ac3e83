// The parse tree's own operations: pass state defaults, channel bindings,
// subprogram keyword masks and parameter lists, property attributes.

#include <cstring>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Shaders/ShaderErrorList.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/ParserShader.h"

namespace Tintforge
{
ParserValue MakeParserValue(float value)
{
    ParserValue result;
    result.value = value;
    return result;
}

ParserColor MakeParserColor(float r, float g, float b, float a)
{
    ParserColor color;
    const float values[4] = {r, g, b, a};
    for (int i = 0; i < 4; ++i)
        color.components[i] = MakeParserValue(values[i]);
    return color;
}

ParserStencilOp::ParserStencilOp() : pass(MakeParserValue(0)), fail(MakeParserValue(0)), zFail(MakeParserValue(0)),
                                     comp(MakeParserValue(8))
{
}

// Defaults for a pass whose text sets nothing: literals throughout, colours black with alpha 1.
// The three stencil records are not listed because their own constructor fills them.
ParserPassState::ParserPassState()
    : zTest(MakeParserValue(4)), zWrite(MakeParserValue(1)), alphaTest(MakeParserValue(0)),
      alphaTestRef(MakeParserValue(0)), shininess(MakeParserValue(0)), cull(MakeParserValue(2)),
      offsetFactor(MakeParserValue(0)), offsetUnits(MakeParserValue(0)), alphaToMask(MakeParserValue(0)),
      srcBlend(MakeParserValue(1)), dstBlend(MakeParserValue(0)), srcBlendAlpha(MakeParserValue(1)),
      dstBlendAlpha(MakeParserValue(0)), blendOp(MakeParserValue(0)), blendOpAlpha(MakeParserValue(0)),
      colorMask(MakeParserValue(15)), color(MakeParserColor(0, 0, 0, 1)), diffuse(MakeParserColor(0, 0, 0, 1)),
      ambient(MakeParserColor(0, 0, 0, 1)), specular(MakeParserColor(0, 0, 0, 1)),
      emission(MakeParserColor(0, 0, 0, 1)), stencilReadMask(MakeParserValue(255)),
      stencilWriteMask(MakeParserValue(255)), stencilRef(MakeParserValue(0))
{
    // Fog refers to named properties instead of literals, so its values are looked up by ID rather
    // than fixed here.
    fogStart.property = GetPropertyID("zelvo_FogStart");
    fogEnd.property = GetPropertyID("zelvo_FogEnd");
    fogDensity.property = GetPropertyID("zelvo_FogDensity");
    fogColor.vectorProperty = GetPropertyID("zelvo_FogColor");
}

// Returns true only when the pair was recorded. Without validate, any pair inside the tables is
// accepted.
bool ParserChannelBinding::Bind(int source, int target, bool validate, ShaderErrorList* errors)
{
    if (validate)
    {
        // Targets 0 and 13 to 28 take any source. Sources 0, 1 and 2 otherwise have one fixed
        // target each, 1, 3 and 2 in that order, and sources 3 to 5 may feed targets 4 to 12. So 1
        // to 3 passes, while 1 to 2 is reported as invalid.
        const bool valid = target == 0 || (target >= 13 && target <= 28) || (source == 0 && target == 1) ||
                           (source == 1 && target == 3) || (source == 2 && target == 2) ||
                           (source >= 3 && source <= 5 && target >= 4 && target <= 12);
        if (!valid)
        {
            if (errors != nullptr)
                errors->Add(FormatString("Invalid channel binding (%d to %d)", source, target), 0, false, false);
            return false;
        }
    }
    // Outside the tables nothing can be stored (an unknown source name gives -1).
    if (target < 0 || target >= kTargetCount || source < 0 || source > 31)
        return false;
    // Binding source 3 to target 4 stores 3 in entry 4, sets bit 4 of targetMask and bit 3 of
    // sourceMask. Binding a target again replaces its entry, but the earlier source stays marked.
    if (target != 0)
    {
        sourceOfTarget[target] = source;
        targetMask |= 1u << target;
    }
    sourceMask |= 1u << source;
    return true;
}

// Where both records bind a target, the entry of other wins. The loop starts at 1 because Bind
// never sets bit 0 of targetMask.
void ParserChannelBinding::Merge(const ParserChannelBinding& other)
{
    for (int target = 1; target < kTargetCount; ++target)
    {
        if ((other.targetMask & (1u << target)) == 0)
            continue;
        sourceOfTarget[target] = other.sourceOfTarget[target];
        targetMask |= 1u << target;
    }
    // Merged whole, so sources that other bound only to target 0 are carried over too.
    sourceMask |= other.sourceMask;
}

int VertexChannelFromName(const char* name)
{
    // The position in this table is the source number that Bind checks and stores, so the order
    // must not change. Names must match in full: "TEXCOORD0" gives -1.
    static const char* const kNames[] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
    for (int i = 0; i < 6; ++i)
        if (StrICmp(name, kNames[i]) == 0)
            return i;
    return -1;
}

// Builds the mask from a fresh set, so a second call replaces the earlier keywords instead of
// adding to them.
void ParserSubProgram::SetKeywords(const std::vector<std::string>& names)
{
    ShaderKeywordSet set;
    for (const std::string& name : names)
        set.Enable(GetShaderKeywordIndex(name));
    keywordMask = set.mask;
}

void ParserSubProgram::AddValueParam(const std::string& name, int kind, int index, int dimension)
{
    // While a buffer is open, back() is the one opened last, so parameters must be added between
    // its open and close calls to land in it.
    std::vector<ParserValueParam>& list = constantBufferOpen ? constantBuffers.back().valueParams : valueParams;
    // The braces fill the struct by position, so reordering the integer fields of ParserValueParam
    // would swap values without a compile error.
    list.push_back({name, kind, index, dimension});
}

void ParserSubProgram::AddMatrixParam(const std::string& name, int kind, int index, int dimension)
{
    std::vector<ParserValueParam>& list = constantBufferOpen ? constantBuffers.back().matrixParams : matrixParams;
    list.push_back({name, kind, index, dimension});
}

void ParserSubProgram::AddTextureParam(const std::string& name, int index, int samplerIndex, int dimension)
{
    textureParams.push_back({name, index, samplerIndex, dimension});
}

void ParserSubProgram::AddBufferParam(const std::string& name, int index)
{
    bufferParams.push_back({name, index});
}

// Opening another buffer without closing the first simply redirects later value and matrix
// parameters to the new one; texture and buffer parameters always go to the subprogram's own
// lists.
void ParserSubProgram::OpenConstantBuffer(const std::string& name, int size)
{
    ParserConstantBuffer buffer;
    buffer.name = name;
    buffer.size = size;
    constantBuffers.push_back(std::move(buffer));
    constantBufferOpen = true;
}

// The buffer stays in the list; only the target of later parameters changes back to the
// subprogram.
void ParserSubProgram::CloseConstantBuffer()
{
    constantBufferOpen = false;
}

void ParserSubProgram::AddConstantBufferBinding(const std::string& name, int index)
{
    constantBufferBindings.push_back({name, index});
}

// Adds to what is already there: repeated calls combine flags and append the remaining words in
// text order, with duplicates kept.
void ParserProperty::SetAttributes(const std::vector<std::string>& words)
{
    for (const std::string& word : words)
    {
        if (StrICmp(word.c_str(), "HideInInspector") == 0)
            flags |= kParserPropertyHideInInspector;
        else if (StrICmp(word.c_str(), "PerRendererData") == 0)
            flags |= kParserPropertyPerRendererData;
        else
            attributes.push_back(word);
    }
}
}
