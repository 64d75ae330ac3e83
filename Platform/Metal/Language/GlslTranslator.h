#pragma once
// Translates one entry function of a checked program into a GLSL ES 3.00
// shader, and says how a pipeline binds it: vertex inputs by location, one
// uniform block per buffer index (the buffer's bytes as words, each member
// read at its offset), one sampler uniform per texture and sampler pair,
// varyings by member name, colour outputs by index.
//
// Clip space and window origin differ from GL's: the vertex stage maps depth
// from [0, 1] to [-1, 1] and flips y, so that row 0 of every render target
// is the top row, as the program's frame of reference has it.

#include <string>
#include <vector>

#include "Platform/Metal/Language/Ast.h"
#include "Platform/Metal/Language/Diagnostic.h"

namespace msl
{
struct GlslVertexInput
{
    int location = 0;
    Type type;
};

// A buffer the program reads: a small one as a plain uniform array of words
// (set from the buffer's bytes for each draw), a larger one as a uniform block.
struct GlslUniformBlock
{
    int bufferIndex = 0;
    // The block's name, or the array's name for a plain one.
    std::string blockName;
    // Bytes the program reads from the bound offset on.
    uint32_t size = 0;
    bool plain = false;
};

// The largest buffer (in 16-byte words) read as a plain uniform array.
constexpr uint32_t kMaxPlainUniformWords = 256;

struct GlslSampler
{
    std::string uniformName;
    int textureIndex = 0;
    int samplerIndex = 0;
    bool cube = false;
};

struct GlslVarying
{
    std::string memberName;
    Type type;
};

struct GlslShader
{
    Stage stage = Stage::None;
    std::string source;
    std::vector<GlslVertexInput> inputs;
    std::vector<GlslUniformBlock> blocks;
    std::vector<GlslSampler> samplers;
    // Vertex outputs or fragment inputs, [[position]] excluded.
    std::vector<GlslVarying> varyings;
    bool readsFragCoord = false;
    std::vector<int> colorOutputs;
};

// False with the reason for a construct the translation does not cover.
bool TranslateToGlsl(const Module& module, int entryIndex, GlslShader& shader, Diagnostic& error);
}  // namespace msl
