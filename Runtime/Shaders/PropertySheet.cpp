#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"

namespace propertysheet_detail
{
const float kZeroFloat = 0.0f;
const Vector4f kZeroVector;
const uint64_t kZeroBuffer = 0;
const Matrix4x4f kIdentity;

// Built-in values live in the installed device; without one they read as defaults.
const BuiltinShaderParamValues* BuiltinValues()
{
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

const Tintforge::TexEnv& DefaultTexEnv(int dimension)
{
    static Tintforge::TexEnv defaults[6];
    static bool made = false;
    if (!made)
    {
        for (int d = 0; d < 6; ++d)
            defaults[d].dimension = defaults[d].declaredDimension = d;
        made = true;
    }
    return defaults[dimension >= 0 && dimension < 6 ? dimension : Tintforge::kTexEnvDimensionAny];
}

bool IsExactIdentity(const Matrix4x4f& matrix)
{
    for (int i = 0; i < 16; ++i)
        if (matrix[i] != kIdentity[i])
            return false;
    return true;
}

// The device's built-in texture slot as a TexEnv (kept per slot, main thread only).
const Tintforge::TexEnv* BuiltinTexEnv(int index)
{
    const BuiltinShaderParamValues* values = BuiltinValues();
    if (values == nullptr || index < 0 || index >= kBuiltinTexturePropertyCount)
        return nullptr;
    static Tintforge::TexEnv mirrors[kBuiltinTexturePropertyCount];
    const TexEnvRecord& record = values->GetTexEnv(index);
    Tintforge::TexEnv& texEnv = mirrors[index];
    texEnv.texture = TextureID(record.textureID);
    texEnv.dimension = record.dimension;
    texEnv.texGenMode = record.texGen;
    texEnv.matrix = record.matrix;
    return &texEnv;
}
}

using namespace propertysheet_detail;

namespace Tintforge
{
void PropertySheet::SetFloatArray(FastPropertyName id, const float* values, uint32_t count)
{
    auto it = m_FloatArrays.find(id);
    if (it == m_FloatArrays.end() || it->second.count < count)
    {
        ArrayEntry entry;
        entry.offset = uint32_t(m_Pool.size());
        m_Pool.resize(m_Pool.size() + count);
        it = m_FloatArrays.insert_or_assign(id, entry).first;
    }
    it->second.count = count;
    std::copy(values, values + count, m_Pool.begin() + it->second.offset);
}

const float& PropertySheet::GetFloat(FastPropertyName id) const
{
    auto it = m_Floats.find(id);
    return it != m_Floats.end() ? it->second : kZeroFloat;
}

const Vector4f& PropertySheet::GetVector(FastPropertyName id) const
{
    auto it = m_Vectors.find(id);
    return it != m_Vectors.end() ? it->second : kZeroVector;
}

const float* PropertySheet::GetFloatArray(FastPropertyName id, uint32_t& outCount) const
{
    auto it = m_FloatArrays.find(id);
    if (it == m_FloatArrays.end())
    {
        outCount = 0;
        return nullptr;
    }
    outCount = it->second.count;
    return m_Pool.data() + it->second.offset;
}

const TexEnv* PropertySheet::GetTexEnv(FastPropertyName id) const
{
    auto it = m_Textures.find(id);
    return it != m_Textures.end() ? &it->second : nullptr;
}

const uint64_t& PropertySheet::GetBuffer(FastPropertyName id) const
{
    auto it = m_Buffers.find(id);
    return it != m_Buffers.end() ? it->second : kZeroBuffer;
}

bool PropertySheet::HasProperty(FastPropertyName id) const
{
    return m_Floats.count(id) || m_Vectors.count(id) || m_FloatArrays.count(id) || m_Textures.count(id)
        || m_Buffers.count(id);
}

// The value of the ID in the sheet's map (source 0), else in the global sheet's (1), else the default (4).
template <class Value>
const Value& FindInSheets(const std::map<FastPropertyName, Value> PropertySheet::*map, const PropertySheet* sheet,
                          FastPropertyName id, const Value& fallback, int& outSource)
{
    const PropertySheet* sheets[2] = { sheet, &GetGlobalProperties() };
    for (int source = kSourceSheet; source <= kSourceGlobal; ++source)
    {
        if (sheets[source] == nullptr)
            continue;
        const std::map<FastPropertyName, Value>& values = sheets[source]->*map;
        auto it = values.find(id);
        if (it != values.end())
        {
            outSource = source;
            return it->second;
        }
    }
    outSource = kSourceDefault;
    return fallback;
}

const float& PropertySheet::FindFloat(const PropertySheet* sheet, FastPropertyName id, int& outSource)
{
    if (!id.IsValid() || id.IsBuiltin())
        return FindVector(sheet, id, outSource).x;
    return FindInSheets(&PropertySheet::m_Floats, sheet, id, kZeroFloat, outSource);
}

const Vector4f& PropertySheet::FindVector(const PropertySheet* sheet, FastPropertyName id, int& outSource)
{
    if (!id.IsValid())
    {
        outSource = kSourceNoName;
        return kZeroVector;
    }
    if (id.IsBuiltin())
    {
        const BuiltinShaderParamValues* values = BuiltinValues();
        outSource = kSourceBuiltin;
        if (values == nullptr || id.BuiltinIndex() >= kBuiltinVectorParamCount)
            return kZeroVector;
        return values->GetVectorParam(id.BuiltinIndex());
    }
    return FindInSheets(&PropertySheet::m_Vectors, sheet, id, kZeroVector, outSource);
}

const float* PropertySheet::FindFloatArray(const PropertySheet* sheet, FastPropertyName id, uint32_t wanted,
                                           uint32_t& outCount, int& outSource)
{
    const uint32_t defaultCount = std::min<uint32_t>(wanted, 16);
    if (!id.IsValid())
    {
        outSource = kSourceNoName;
        outCount = defaultCount;
        return kIdentity.GetPtr();
    }
    if (id.IsBuiltin())
    {
        const BuiltinShaderParamValues* values = BuiltinValues();
        outSource = kSourceBuiltin;
        outCount = defaultCount;
        if (values == nullptr || id.BuiltinIndex() >= kBuiltinMatrixParamCount)
            return kIdentity.GetPtr();
        return values->GetMatrixParam(id.BuiltinIndex()).GetPtr();
    }
    const PropertySheet* candidates[2] = { sheet, &GetGlobalProperties() };
    for (int source = kSourceSheet; source <= kSourceGlobal; ++source)
    {
        if (candidates[source] == nullptr)
            continue;
        uint32_t stored = 0;
        const float* values = candidates[source]->GetFloatArray(id, stored);
        if (values != nullptr && (wanted > 16 || stored >= wanted))
        {
            outSource = source;
            outCount = std::min(stored, wanted);
            return values;
        }
    }
    outSource = kSourceDefault;
    outCount = defaultCount;
    return kIdentity.GetPtr();
}

const TexEnv& PropertySheet::FindTexEnv(const PropertySheet* sheet, FastPropertyName id, int wantedDimension,
                                        int& outSource)
{
    if (id.IsBuiltin())
    {
        const TexEnv* builtin = BuiltinTexEnv(id.BuiltinIndex());
        if (builtin != nullptr && builtin->IsUsableFor(wantedDimension))
        {
            outSource = kSourceBuiltin;
            return *builtin;
        }
    }
    const PropertySheet* candidates[2] = { sheet, &GetGlobalProperties() };
    for (int source = kSourceSheet; source <= kSourceGlobal; ++source)
    {
        const TexEnv* texEnv = candidates[source] != nullptr ? candidates[source]->GetTexEnv(id) : nullptr;
        if (texEnv != nullptr && texEnv->IsUsableFor(wantedDimension))
        {
            outSource = source;
            return *texEnv;
        }
    }
    outSource = id.IsValid() ? kSourceDefault : kSourceNoName;
    return DefaultTexEnv(wantedDimension);
}

const uint64_t& PropertySheet::FindBuffer(const PropertySheet* sheet, FastPropertyName id, int& outSource)
{
    if (!id.IsValid())
    {
        outSource = kSourceNoName;
        return kZeroBuffer;
    }
    if (sheet != nullptr && sheet->GetBuffer(id) != 0)
    {
        outSource = kSourceSheet;
        return sheet->GetBuffer(id);
    }
    if (GetGlobalProperties().GetBuffer(id) != 0)
    {
        outSource = kSourceGlobal;
        return GetGlobalProperties().GetBuffer(id);
    }
    outSource = kSourceDefault;
    return kZeroBuffer;
}

PropertySheet& GetGlobalProperties()
{
    static PropertySheet global;
    return global;
}

void FillTextureBindingSlot(const TexEnv& texture, FastPropertyName matrixID, const PropertySheet* sheet,
                            TexturePropertyRecord& slot)
{
    slot = TexturePropertyRecord();
    slot.textureID = texture.texture;
    slot.mipBias = texture.mipBias;
    const FastPropertyName matrixProperty = matrixID.IsValid() ? matrixID : texture.matrixProperty;
    const float* matrix = texture.matrix.GetPtr();
    if (matrixProperty.IsValid())
    {
        uint32_t count = 0;
        int source = 0;
        const float* found = PropertySheet::FindFloatArray(sheet, matrixProperty, 16, count, source);
        if (count == 16)
            matrix = found;
    }
    std::memcpy(slot.matrix.GetPtr(), matrix, sizeof(float) * 16);
    const bool identity = IsExactIdentity(slot.matrix);
    slot.flags = uint16_t((texture.dimension & 0xF) | ((texture.texGenMode & 0xF) << 4)
                          | (identity ? TexturePropertyRecord::kIdentityMatrixFlag : 0));
}
}
