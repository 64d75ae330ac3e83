#pragma once
// The shader property values one draw sees: floats, vectors, float arrays
// (matrices as 16 floats, stored in one pool), textures and buffer handles.
// Program parameters resolve through the lookup order of the Find functions:
// the device's built-in block for built-in IDs, then the draw's sheet, then
// the global sheet, then a fixed default. Main thread only.

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Math/Vector4f.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/TexEnv.h"

struct TexturePropertyRecord;

namespace Tintforge
{
// Where a Find function took its value from.
enum PropertySource
{
    kSourceSheet = 0,
    kSourceGlobal = 1,
    kSourceBuiltin = 2,
    kSourceNoName = 3, // the ID was -1
    kSourceDefault = 4,
};

class PropertySheet
{
public:
    PropertySheet() = default;

    void SetFloat(FastPropertyName id, float value) { m_Floats[id] = value; }
    void SetVector(FastPropertyName id, const Vector4f& value) { m_Vectors[id] = value; }
    // A larger array moves to the end of the pool; a smaller or equal one is overwritten in place.
    void SetFloatArray(FastPropertyName id, const float* values, uint32_t count);
    // The texture entry, created with the default state when missing.
    TexEnv& GetOrCreateTexEnv(FastPropertyName id) { return m_Textures[id]; }

    // The shared zero when missing; nothing is created.
    const float& GetFloat(FastPropertyName id) const;
    const Vector4f& GetVector(FastPropertyName id) const;
    // Null when missing.
    const float* GetFloatArray(FastPropertyName id, uint32_t& outCount) const;
    const TexEnv* GetTexEnv(FastPropertyName id) const;
    const uint64_t& GetBuffer(FastPropertyName id) const;
    bool HasProperty(FastPropertyName id) const;

    // Lookups in the order above. A built-in float is the x of its vector slot.
    static const float& FindFloat(const PropertySheet* sheet, FastPropertyName id, int& outSource);
    static const Vector4f& FindVector(const PropertySheet* sheet, FastPropertyName id, int& outSource);
    // A sheet entry counts when wanted is above 16 or it holds at least wanted floats;
    // the identity matrix is the default.
    static const float* FindFloatArray(const PropertySheet* sheet, FastPropertyName id, uint32_t wanted,
                                       uint32_t& outCount, int& outSource);
    // The first usable texture of: the built-in slot, the sheet, the global sheet;
    // otherwise the shared default of the wanted dimension.
    static const TexEnv& FindTexEnv(const PropertySheet* sheet, FastPropertyName id, int wantedDimension,
                                    int& outSource);
    static const uint64_t& FindBuffer(const PropertySheet* sheet, FastPropertyName id, int& outSource);

private:
    template <class Value>
    friend const Value& FindInSheets(const std::map<FastPropertyName, Value> PropertySheet::*map,
                                     const PropertySheet* sheet, FastPropertyName id, const Value& fallback,
                                     int& outSource);

    struct ArrayEntry
    {
        uint32_t offset = 0;
        uint32_t count = 0;
    };

    std::map<FastPropertyName, float> m_Floats;
    std::map<FastPropertyName, Vector4f> m_Vectors;
    std::map<FastPropertyName, ArrayEntry> m_FloatArrays;
    std::vector<float> m_Pool;
    std::map<FastPropertyName, TexEnv> m_Textures;
    std::map<FastPropertyName, uint64_t> m_Buffers;
};

// The one sheet of globally set values.
PropertySheet& GetGlobalProperties();

// Fills an 88-byte texture binding slot: the texture, its bias, the flag word
// (dimension, coordinate generation, identity) and the texture matrix, taken
// from matrixID, or from the texture's own matrix property when it is -1.
void FillTextureBindingSlot(const TexEnv& texture, FastPropertyName matrixID, const PropertySheet* sheet,
                            TexturePropertyRecord& slot);
}
