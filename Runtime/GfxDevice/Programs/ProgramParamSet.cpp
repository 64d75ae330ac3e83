/*
 * Records which parameters a GPU program reads and writes their current values into one flat
 * buffer. The Add methods put a parameter in a built-in slot or in a list, and a listed one adds
 * its bytes to the buffer size. MakeReady sorts the value lists by name ID, which fixes both the
 * name index and the order of values in the buffer. PrepareValues makes sure that has happened,
 * then walks the lists in that order and notes in refs where the chosen values came from and where
 * they were written.
 */
#include "Runtime/GfxDevice/Programs/ProgramParamSet.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/Programs/ParamPropertyRefs.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/SortedIntSet.h"

namespace paramset_detail
{
bool IsCollectedID(int32_t id)
{
    // -1 needs its own test: as unsigned it is 0xFFFFFFFF, which the range check would turn away
    // along with the built-in IDs.
    return id == -1 || uint32_t(id) < FastPropertyName::kBuiltinVectorTag;
}

void Collect(SortedIntSet* propertyIDs, int32_t id, int bytes)
{
    // Bytes count only when Insert reports a new ID, so a name shared by several parameters adds
    // its size once, with the byte size of its first use.
    if (propertyIDs != nullptr && IsCollectedID(id) && propertyIDs->Insert(id).second)
        propertyIDs->byteCount += bytes;
}

uint64_t MakeIndexEntry(int32_t nameID, uint16_t listIndex, uint16_t position)
{
    // Name 5 at position 3 of list 2 packs to 0x0003000200000005. The name goes through uint32_t
    // first, because widening a negative ID directly would set the upper 32 bits and destroy the
    // list and position.
    return uint64_t(uint32_t(nameID)) | (uint64_t(listIndex) << 32) | (uint64_t(position) << 48);
}

int32_t EntryNameID(uint64_t entry)
{
    return int32_t(uint32_t(entry & 0xFFFFFFFFu));
}

template <class T>
uint8_t* Write(uint8_t* cursor, const T& value)
{
    // Copying bytes lets the cursor stand at any offset, with no alignment needed for T.
    std::memcpy(cursor, &value, sizeof(T));
    return cursor + sizeof(T);
}
}

static_assert(sizeof(TexturePropertyRecord) <= kProgramTextureSlotBytes, "a binding fits its slot");

using namespace paramset_detail;
using Tintforge::PropertySheet;

int32_t ProgramParamSet::ConstantBufferNameID(int constantBufferIndex) const
{
    if (constantBufferIndex < 0 || constantBufferIndex >= int(m_ConstantBuffers.size()))
        return -1;
    return m_ConstantBuffers[constantBufferIndex].nameID;
}

std::vector<ProgramValueParam>* ProgramParamSet::ListOf(int constantBufferIndex)
{
    // Any negative index means the own list. The pointer stays good only until the constant buffer
    // vector is resized.
    if (constantBufferIndex < 0)
        return &m_ValueParams;
    if (constantBufferIndex >= int(m_ConstantBuffers.size()))
        return nullptr;
    return &m_ConstantBuffers[constantBufferIndex].valueParams;
}

void ProgramParamSet::AddValueParam(const ProgramValueParam& param, const char* name, int constantBufferIndex,
                                    int bytes, SortedIntSet* propertyIDs)
{
    std::vector<ProgramValueParam>* list = ListOf(constantBufferIndex);
    // An index past the last constant buffer drops the parameter before the size, the status or
    // the collected IDs change, so the constant buffers must exist before their parameters are
    // added.
    if (list == nullptr)
        return;
    ProgramValueParam stored = param;
    stored.nameID = Tintforge::GetPropertyID(name).index;
    list->push_back(stored);
    // Grows for a repeated name too, since each list entry gets its own place in the buffer;
    // Collect is the one that counts names once.
    m_ValueBufferSize += bytes;
    m_Status = kStatusChanged;
    Collect(propertyIDs, stored.nameID, bytes);
}

void ProgramParamSet::AddVectorParam(int index, int type, int columns, const char* name, int constantBufferIndex,
                                     SortedIntSet* propertyIDs)
{
    // A name taken as the per-object vector ends here: it gets no list entry, no buffer bytes and
    // no collected ID.
    if (BuiltinProgramParams::AddObjectVector(m_BuiltinParams, name, index, columns,
                                              ConstantBufferNameID(constantBufferIndex)))
        return;
    ProgramValueParam param;
    param.index = index;
    param.type = type;
    param.rows = 1;
    param.columns = uint8_t(columns);
    // One column still costs the full 16 bytes, as WriteValueList pads a float to four. arraySize
    // keeps its default of 1, so IsVector holds for the stored entry.
    AddValueParam(param, name, constantBufferIndex, kProgramVectorBytes, propertyIDs);
}

void ProgramParamSet::AddMatrixParam(int index, int type, const char* name, int rows, int columns,
                                     int constantBufferIndex, SortedIntSet* propertyIDs)
{
    if (BuiltinProgramParams::AddStateMatrix(m_BuiltinParams, name, index, rows, columns,
                                             ConstantBufferNameID(constantBufferIndex)))
        return;
    ProgramValueParam param;
    param.index = index;
    param.type = type;
    param.rows = uint8_t(rows);
    param.columns = uint8_t(columns);
    // 68 bytes are a 4-byte count and 16 floats. A 3x3 matrix is charged the same, because
    // WriteValueList asks for at least 16 floats.
    AddValueParam(param, name, constantBufferIndex, kProgramMatrixBytes, propertyIDs);
}

void ProgramParamSet::AddTextureParam(int unit, int samplerIndex, const char* name, int dimension,
                                      SortedIntSet* propertyIDs)
{
    ProgramTextureParam param;
    param.nameID = Tintforge::GetPropertyID(name).index;
    param.unit = unit;
    param.samplerIndex = samplerIndex;
    param.dimension = dimension;
    m_TextureParams.push_back(param);
    m_ValueBufferSize += kProgramTextureSlotBytes;
    m_Status = kStatusChanged;
    Collect(propertyIDs, param.nameID, kProgramTextureSlotBytes);
}

void ProgramParamSet::AddBufferParam(int index, const char* name, SortedIntSet* propertyIDs)
{
    ProgramBufferParam param;
    param.nameID = Tintforge::GetPropertyID(name).index;
    param.index = index;
    m_BufferParams.push_back(param);
    // The status stays as it is: the name index covers value parameters only, and buffers are
    // written in the order they were added.
    m_ValueBufferSize += kProgramBufferBytes;
    Collect(propertyIDs, param.nameID, kProgramBufferBytes);
}

void ProgramParamSet::IndexList(std::vector<ProgramValueParam>& list, uint16_t listIndex)
{
    // Must come before the entries are made, because they store positions in the sorted list. It
    // also moves parameters in place, so pointers from an earlier FindValueParam may now show
    // another parameter.
    std::sort(list.begin(), list.end(),
              [](const ProgramValueParam& a, const ProgramValueParam& b) { return a.nameID < b.nameID; });
    for (size_t i = 0; i < list.size(); ++i)
        m_NameIndex.push_back(MakeIndexEntry(list[i].nameID, listIndex, uint16_t(i)));
}

void ProgramParamSet::MakeReady()
{
    if (m_Status == kStatusChanged)
    {
        m_NameIndex.clear();
        IndexList(m_ValueParams, kOwnListIndex);
        for (size_t b = 0; b < m_ConstantBuffers.size(); ++b)
            IndexList(m_ConstantBuffers[b].valueParams, uint16_t(b));
        // Only the name is compared; whole entries would sort by position first, as it sits in the
        // top bits. The stable sort keeps the own list ahead of the constant buffers for an equal
        // name, so FindValueParam returns the own list's parameter when both have it.
        std::stable_sort(m_NameIndex.begin(), m_NameIndex.end(),
                         [](uint64_t a, uint64_t b) { return EntryNameID(a) < EntryNameID(b); });
    }
    m_Status = kStatusReady;
}

const ProgramValueParam* ProgramParamSet::FindValueParam(int32_t nameID, int* outConstantBufferIndex) const
{
    // Searches the index as last built, so a parameter added since then is not found until
    // EnsureReady runs. On a miss outConstantBufferIndex keeps its old value.
    for (uint64_t entry : m_NameIndex)
    {
        if (EntryNameID(entry) != nameID)
            continue;
        // The cast cuts off the position above the list bits: 0x0003000200000005 gives list 2 here
        // and position 3 below.
        const uint16_t listIndex = uint16_t(entry >> 32);
        const uint16_t position = uint16_t(entry >> 48);
        const std::vector<ProgramValueParam>& list =
            listIndex == kOwnListIndex ? m_ValueParams : m_ConstantBuffers[listIndex].valueParams;
        if (outConstantBufferIndex != nullptr)
            *outConstantBufferIndex = listIndex == kOwnListIndex ? -1 : int(listIndex);
        return &list[position];
    }
    return nullptr;
}

const ProgramTextureParam* ProgramParamSet::FindTextureParam(int32_t nameID, int dimension) const
{
    // Name and dimension must both match, so one name can stand for several textures of different
    // dimensions.
    for (const ProgramTextureParam& param : m_TextureParams)
        if (param.nameID == nameID && param.dimension == dimension)
            return &param;
    return nullptr;
}

namespace paramset_detail
{
// Writes one list at the cursor and returns the position after it. Each lookup reports its source,
// and a recorded default gets a null pointer in place of the address of the value.
uint8_t* WriteValueList(const std::vector<ProgramValueParam>& list, const PropertySheet* properties,
                        uint8_t* cursor, const uint8_t* bufferStart, ParamPropertyRefs* refs)
{
    for (const ProgramValueParam& param : list)
    {
        const FastPropertyName id(param.nameID);
        int source = 0;
        if (param.IsVector())
        {
            const void* value;
            if (param.columns == 1)
            {
                const float& found = PropertySheet::FindFloat(properties, id, source);
                const float values[4] = { found, 0.0f, 0.0f, 0.0f };
                value = &found;
                // Recorded before the write, while the cursor still marks the start of this
                // value's 16 bytes.
                if (RecordsPropertySource(refs, source))
                    refs->floats.push_back({ param.nameID, source == Tintforge::kSourceDefault ? nullptr : value,
                                             int32_t(cursor - bufferStart), source });
                cursor = Write(cursor, values);
            }
            else
            {
                const Vector4f& found = PropertySheet::FindVector(properties, id, source);
                value = &found;
                if (RecordsPropertySource(refs, source))
                    refs->vectors.push_back({ param.nameID, source == Tintforge::kSourceDefault ? nullptr : value,
                                              int32_t(cursor - bufferStart), source });
                cursor = Write(cursor, found);
            }
            continue;
        }
        // A 4x4 matrix asks for 16 floats, a 3x3 one also for 16 instead of 9, and an array of
        // three 4x4 matrices for 48.
        const uint32_t wanted = std::max<uint32_t>(uint32_t(param.arraySize) * param.rows * param.columns, 16);
        uint32_t count = 0;
        const float* values = PropertySheet::FindFloatArray(properties, id, wanted, count, source);
        // The count goes first, so the offset recorded next points at the floats: for a slot
        // starting at 32 it is 36. The cursor then moves by the count found, not by the number
        // wanted.
        cursor = Write(cursor, int32_t(count));
        if (RecordsPropertySource(refs, source))
            refs->countedValues.push_back({ param.nameID, source == Tintforge::kSourceDefault ? nullptr : values,
                                            int32_t(cursor - bufferStart), source });
        std::memcpy(cursor, values, count * sizeof(float));
        cursor += count * sizeof(float);
    }
    return cursor;
}
}

uint8_t* ProgramParamSet::PrepareValues(const PropertySheet* properties, uint8_t* buffer, const uint8_t* bufferStart,
                                        ParamPropertyRefs* refs, bool* outMissingTexture)
{
    // Needed before the first write, since sorting decides which value goes where.
    EnsureReady();
    uint8_t* cursor = WriteValueList(m_ValueParams, properties, buffer, bufferStart, refs);
    for (const ProgramConstantBuffer& constantBuffer : m_ConstantBuffers)
        cursor = WriteValueList(constantBuffer.valueParams, properties, cursor, bufferStart, refs);

    for (const ProgramTextureParam& param : m_TextureParams)
    {
        // Cleared first so that bytes the record does not cover, and a slot whose texture is not
        // found, hold zeros instead of old buffer contents.
        std::memset(cursor, 0, kProgramTextureSlotBytes);
        TexturePropertyRecord& slot = *reinterpret_cast<TexturePropertyRecord*>(cursor);
        const bool found = ResolveTextureRef(refs, param.nameID, -1, param.dimension, slot, bufferStart, properties);
        // The flag is only ever raised here, so the caller has to set it to false beforehand.
        if (!found && refs != nullptr && outMissingTexture != nullptr)
            *outMissingTexture = true;
        cursor += kProgramTextureSlotBytes;
    }

    for (const ProgramBufferParam& param : m_BufferParams)
    {
        int source = 0;
        const uint64_t& value = PropertySheet::FindBuffer(properties, FastPropertyName(param.nameID), source);
        if (RecordsPropertySource(refs, source))
            refs->buffers.push_back({ param.nameID, source == Tintforge::kSourceDefault ? nullptr : &value,
                                      int32_t(cursor - bufferStart), source });
        cursor = Write(cursor, value);
    }
    return cursor;
}
