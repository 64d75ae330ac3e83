#pragma once
// The program blocks of a pass as the text gives them: per program type a list
// of compiled variants (subprograms) with their keyword masks and parameters.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Shaders/Tintforge/ParserChannelBinding.h"

namespace Tintforge
{
enum ProgramType
{
    kProgramTypeNone = 0,
    kProgramTypeVertex = 1,   // "vp"
    kProgramTypeFragment = 2, // "fp"
    kProgramTypeGeometry = 3, // "gp"
    kProgramTypeHull = 4,     // "hp"
    kProgramTypeDomain = 5,   // "dp"
    kProgramTypeCount = 6,
};

// Kind codes of value and matrix parameters.
enum ParserParamKind
{
    kParserParamFloat = 0,
    kParserParamInt = 1,
    kParserParamBool = 2,
    kParserParamHalf = 3,
    kParserParamShort = 4,
};

struct ParserValueParam
{
    std::string name;
    int32_t kind = kParserParamFloat;
    int32_t index = 0;
    int32_t dimension = 1;
};

struct ParserTextureParam
{
    std::string name;
    int32_t index = 0;
    int32_t samplerIndex = -1;
    int32_t dimension = 2;
};

struct ParserBufferParam
{
    std::string name;
    int32_t index = 0;
};

struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserValueParam> matrixParams;
    std::vector<ParserValueParam> valueParams;
    int32_t size = 0;
};

struct ParserConstantBufferBinding
{
    std::string name;
    int32_t index = 0;
};

struct ParserSubProgram
{
    std::string programText;
    ParserChannelBinding channels;
    uint64_t keywordMask = 0;
    std::vector<ParserValueParam> valueParams;
    std::vector<ParserValueParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserBufferParam> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserConstantBufferBinding> constantBufferBindings;
    bool constantBufferOpen = false;

    // Keyword indices outside 0 to 63 (a full registry) enable nothing.
    void SetKeywords(const std::vector<std::string>& names);
    // Into the open constant buffer when there is one.
    void AddValueParam(const std::string& name, int kind, int index, int dimension);
    void AddMatrixParam(const std::string& name, int kind, int index, int dimension);
    void AddTextureParam(const std::string& name, int index, int samplerIndex, int dimension);
    void AddBufferParam(const std::string& name, int index);
    void OpenConstantBuffer(const std::string& name, int size);
    void CloseConstantBuffer();
    void AddConstantBufferBinding(const std::string& name, int index);
};

struct ParserProgram
{
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};
}
