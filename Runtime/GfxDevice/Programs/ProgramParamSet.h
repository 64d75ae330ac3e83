#pragma once
// Which shader parameters one GPU program reads, and how their values are laid
// out in the per-draw value buffer that PrepareValues fills from a property
// sheet and the device applies:
//   value parameters (own list, then each constant buffer's list): a vector as
//   16 bytes, anything else as an int32 count and that many floats (68 for a matrix);
//   then one 88-byte texture binding slot per texture; then 8 bytes per buffer.
// Built-in per-draw matrices and the per-object vector get slots of their own
// and no place in the buffer.

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/BuiltinProgramParams.h"

class SortedIntSet;
class ParamPropertyRefs;
namespace Tintforge
{
class PropertySheet;
}

enum ProgramValueType
{
    kProgramValueFloat = 0,
    kProgramValueInt = 1,
    kProgramValueBool = 2,
};

enum
{
    kProgramVectorBytes = 16,
    kProgramMatrixBytes = 68,
    kProgramTextureSlotBytes = 88,
    kProgramBufferBytes = 8,
};

struct ProgramValueParam
{
    int32_t nameID = -1;
    int32_t index = -1; // uniform location, or byte offset in its constant buffer
    int32_t arraySize = 1;
    int32_t type = kProgramValueFloat;
    uint8_t rows = 1;
    uint8_t columns = 1;

    bool IsVector() const { return rows == 1 && arraySize < 2; }
};

struct ProgramTextureParam
{
    int32_t nameID = -1;
    int32_t unit = 0;
    int32_t samplerIndex = -1; // -1: the unit is the sampler
    int32_t dimension = 2;
};

struct ProgramBufferParam
{
    int32_t nameID = -1;
    int32_t index = 0;
};

struct ProgramConstantBuffer
{
    int32_t nameID = -1;
    std::vector<ProgramValueParam> valueParams; // index = byte offset
    int32_t size = 0;
    int32_t bindIndex = 0;
};

class ProgramParamSet
{
public:
    enum Status
    {
        kStatusNew = 0,
        kStatusChanged = 1,
        kStatusReady = 2,
    };
    // The constant-buffer index of the set's own value list in the name index.
    static const uint16_t kOwnListIndex = 0xFFFF;

    // constantBufferIndex -1 for the own list; propertyIDs may be null: when
    // given, every non-built-in name ID is collected into it with its byte size.
    void AddVectorParam(int index, int type, int columns, const char* name, int constantBufferIndex,
                        SortedIntSet* propertyIDs);
    void AddMatrixParam(int index, int type, const char* name, int rows, int columns, int constantBufferIndex,
                        SortedIntSet* propertyIDs);
    void AddTextureParam(int unit, int samplerIndex, const char* name, int dimension, SortedIntSet* propertyIDs);
    void AddBufferParam(int index, const char* name, SortedIntSet* propertyIDs);

    void EnsureReady()
    {
        if (m_Status == kStatusChanged)
            MakeReady();
    }
    // Sorts each list by name ID and rebuilds the name index.
    void MakeReady();

    // Null when absent; outConstantBufferIndex (when given) gets -1 for the own list.
    const ProgramValueParam* FindValueParam(int32_t nameID, int* outConstantBufferIndex) const;
    const ProgramTextureParam* FindTextureParam(int32_t nameID, int dimension) const;

    // Fills the value buffer from the sheet; returns the position after the last
    // slot. refs may be null; outMissingTexture is set when refs is given and a
    // texture property is missing.
    uint8_t* PrepareValues(const Tintforge::PropertySheet* properties, uint8_t* buffer, const uint8_t* bufferStart,
                           ParamPropertyRefs* refs, bool* outMissingTexture);

    const std::vector<ProgramValueParam>& GetValueParams() const { return m_ValueParams; }
    const std::vector<ProgramTextureParam>& GetTextureParams() const { return m_TextureParams; }
    const std::vector<ProgramBufferParam>& GetBufferParams() const { return m_BufferParams; }
    std::vector<ProgramConstantBuffer>& GetConstantBuffers() { return m_ConstantBuffers; }
    const std::vector<ProgramConstantBuffer>& GetConstantBuffers() const { return m_ConstantBuffers; }
    const std::vector<uint64_t>& GetNameIndex() const { return m_NameIndex; }
    const BuiltinProgramParams& GetBuiltinParams() const { return m_BuiltinParams; }
    int GetValueBufferSize() const { return m_ValueBufferSize; }
    int GetStatus() const { return m_Status; }

private:
    void AddValueParam(const ProgramValueParam& param, const char* name, int constantBufferIndex, int bytes,
                       SortedIntSet* propertyIDs);
    void IndexList(std::vector<ProgramValueParam>& list, uint16_t listIndex);
    std::vector<ProgramValueParam>* ListOf(int constantBufferIndex);
    int32_t ConstantBufferNameID(int constantBufferIndex) const;

    std::vector<ProgramValueParam> m_ValueParams;
    std::vector<uint64_t> m_NameIndex; // bits 0-31 name ID, 32-47 list, 48-63 position
    std::vector<ProgramTextureParam> m_TextureParams;
    std::vector<ProgramBufferParam> m_BufferParams;
    std::vector<ProgramConstantBuffer> m_ConstantBuffers;
    BuiltinProgramParams m_BuiltinParams;
    int32_t m_ValueBufferSize = 0;
    int32_t m_Status = kStatusNew;
};
