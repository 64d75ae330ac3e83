#pragma once
// GLSL ES texts of the programs that stand in for fixed-function passes: a
// vertex program (transform, lighting with up to four lights, texture
// coordinates with TexGen and texture matrices, fog) and a fragment program
// (texture combiners, fog, alpha test), for GLSL ES version 200 or 300.
// Pure text: the uniform-block form follows useUniformBlocks of DeviceCaps.

#include <string>

#include "Runtime/GfxDevice/GLES/FixedFunctionKey.h"

std::string GenerateFixedFunctionVertexSource(const FixedFunctionKey& key, int version);
std::string GenerateFixedFunctionFragmentSource(const FixedFunctionKey& key, int version);

// Appends one stage's combiner statement; part 0 all channels, 1 colour, 2 alpha.
void TranslateCombiner(std::string& text, int stage, uint32_t combiner, int part);
// Appends one argument expression of a combiner.
void EmitCombinerArgument(std::string& text, int stage, int part, int operand, int source);
