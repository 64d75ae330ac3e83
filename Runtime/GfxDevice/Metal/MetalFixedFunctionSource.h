#pragma once
// The Metal shading-language text of the programs that stand in for
// fixed-function drawing: a vertex program (transform, lighting with up to
// eight lights, texture coordinates with generation and texture matrices,
// fog) and a fragment shader (up to eight texture combiners, fog, alpha
// test), both written for one key. Their constants are one block each at
// buffer 0, laid out as BuildMetalFixedFunctionParameters records.

#include <string>
#include <vector>

#include "Runtime/GfxDevice/Metal/MetalBlockRange.h"
#include "Runtime/GfxDevice/Metal/MetalFixedFunctionKey.h"

class ProgramParamSet;

enum
{
    // Both generated blocks are declared with this size.
    kMetalFixedFunctionBlockSize = 1424,
    // The bytes of the fragment block its shader reads: eight constant colours and the alpha
    // reference. The ring reserves only these for it.
    kMetalFixedFunctionFragmentBytes = 144,
};

// Both parts after the header, vertex first.
std::string GenerateMetalFixedFunctionSource(const MetalFixedFunctionKey& key);
std::string GenerateMetalFixedFunctionVertexSource(const MetalFixedFunctionKey& key);
std::string GenerateMetalFixedFunctionFragmentSource(const MetalFixedFunctionKey& key);

// Append a part to the text.
void WriteMetalFixedFunctionVertexProgram(std::string& text, const MetalFixedFunctionKey& key);
void WriteMetalFixedFunctionFragmentShader(std::string& text, const MetalFixedFunctionKey& key);
// One combiner assignment; target 0 the whole colour, 1 ".rgb", 2 ".a".
void WriteMetalCombiner(std::string& text, int unit, uint32_t combiner, int target);
// One combiner argument; swizzle kind 0 four components, 1 ".rgb", 2 ".a".
void WriteMetalCombinerArgument(std::string& text, int unit, int swizzleKind, int operand, int source);

// The stretches of its block a generated part reads, in order with neighbours joined: the fields
// its text names. A part that hands the whole block on reads all of it.
std::vector<MetalBlockRange> MetalFixedFunctionVertexReads(const MetalFixedFunctionKey& key);
std::vector<MetalBlockRange> MetalFixedFunctionFragmentReads(const MetalFixedFunctionKey& key);

// The parameter layouts every generated vertex and fragment program shares.
void BuildMetalFixedFunctionParameters(ProgramParamSet& vertex, ProgramParamSet& fragment);
