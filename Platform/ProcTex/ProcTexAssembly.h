#pragma once
// The kit's assembly format, also used for linked data: a small little-endian
// binary graph of named inputs and generated outputs, and, once linked, the
// output copies and the selected outputs. Parsing treats the bytes as untrusted.
//
//   "PTXA" u32 version(1)
//   u32 inputCount  { u32 id, u8 type, u8 constant, u8 nameLength, name, f32 values[4] }
//   u32 outputCount { u32 id, u8 generator, u8 nameLength, name, u8 colourA[4], u8 colourB[4],
//                     u16 cells, u32 colourInput }
//   u32 copyCount   { u32 id, i32 formatCode, i32 mipmaps, 4 x { u32 source, i32 channel, f32, f32 }, i32 levels }
//   u32 selectedCount { u32 id }

#include "Platform/ProcTex/ProcTexKit.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace proctex
{
enum Generator : uint8_t
{
    kGeneratorSolid = 0,
    kGeneratorLinearGradient = 1, // colour A at the left edge to colour B at the right
    kGeneratorChecker = 2,        // cells x cells squares, colour A at the top-left
    kGeneratorValueNoise = 3,     // lattice of cells x cells random values blending A to B
    kGeneratorCount
};

const size_t kMaxAssemblyEntries = 1024;
const int kMaxCells = 4096;

struct AssemblyInput
{
    uint32_t identifier = 0;
    InputType type = kInputFloat;
    bool constant = false;
    std::string name;
    float values[4] = { 0, 0, 0, 0 };
};

struct AssemblyOutput
{
    uint32_t identifier = 0;
    Generator generator = kGeneratorSolid;
    std::string name;
    uint8_t colourA[4] = { 0, 0, 0, 255 };
    uint8_t colourB[4] = { 255, 255, 255, 255 };
    uint16_t cells = 1;
    // A float input whose values (0 to 1) replace colour A, or an image input
    // sampled in place of the generator; 0 for none.
    uint32_t colourInput = 0;
};

struct AssemblyCopy
{
    uint32_t identifier = 0;
    int32_t formatCode = kFormatRGBA8;
    int32_t mipmaps = 0;
    ChannelDescription channels;
};

struct Assembly
{
    std::vector<AssemblyInput> inputs;
    std::vector<AssemblyOutput> outputs;
    std::vector<AssemblyCopy> copies;
    std::vector<uint32_t> selected;

    const AssemblyInput* FindInput(uint32_t identifier) const;
    const AssemblyOutput* FindOutput(uint32_t identifier) const;
    const AssemblyCopy* FindCopy(uint32_t identifier) const;
    uint32_t LargestIdentifier() const;
};

// False for anything malformed: bad magic or version, counts over the limits,
// truncation, trailing bytes, duplicate identifiers or dangling references.
bool ParseAssembly(const void* bytes, size_t size, Assembly* out);
std::vector<uint8_t> WriteAssembly(const Assembly& assembly);
} // namespace proctex
