#pragma once
// Shader property values that belong to one renderer rather than to its
// material: a short list of entries whose values lie packed in one float
// array, so that one hash or one copy covers the whole block. Linear search;
// entries are appended or overwritten, never removed. Main thread only.

#include <cstdint>

#include "Runtime/Shaders/FastPropertyName.h"

struct CustomPropertyEntry
{
    FastPropertyName property;
    uint8_t rows = 1;             // 4 for a matrix
    uint8_t columns = 1;          // 1 float or texture, 4 vector, colour or matrix
    uint8_t textureDimension = 0; // texture entries only
    int32_t count = 1;
    int32_t offset = 0; // index of the first value
};

class CustomPropertyBlock
{
public:
    CustomPropertyBlock() = default;
    // A view over outside arrays (not owned); copied into storage of its own before it first grows.
    CustomPropertyBlock(CustomPropertyEntry* entries, int entryCount, float* values, int valueCount);
    ~CustomPropertyBlock();
    CustomPropertyBlock(const CustomPropertyBlock& other);
    CustomPropertyBlock& operator=(const CustomPropertyBlock& other);

    void AddValues(FastPropertyName property, const float* values, int rows, int columns, int count);
    void AddFloat(FastPropertyName property, float value);
    void AddVector(FastPropertyName property, const float values[4]);
    // Red, green and blue go in linear in a linear project.
    void AddColor(FastPropertyName property, const float rgba[4]);
    void AddMatrix(FastPropertyName property, const float values[16]);
    void AddTexture(FastPropertyName property, int textureDimension, int32_t textureID);

    // Setters overwrite the first entry of the property when its shape fits, add
    // one when there is none, and log and change nothing on another shape.
    void SetFloat(FastPropertyName property, float value) { SetComponent(property, 1, 0, value); }
    void SetComponent(FastPropertyName property, int columns, int component, float value);
    void SetColorComponent(FastPropertyName property, int columns, int component, float value);
    void SetVector(FastPropertyName property, const float values[4]);
    void SetTexture(FastPropertyName property, int textureDimension, int32_t textureID);

    // The first entry of the property with that shape (count not compared), else null.
    const float* FindValues(FastPropertyName property, int rows, int columns) const;
    const float* FindFloat(FastPropertyName property) const { return FindValues(property, 1, 1); }
    const float* FindVector(FastPropertyName property) const { return FindValues(property, 1, 4); }
    // Converted back to gamma in a linear project; false when there is no vector entry.
    bool GetColor(FastPropertyName property, float outRGBA[4]) const;

    // Whether two blocks (either may be null: no entries) name the same properties with the same
    // shapes in the same places. A block's hash covers its values only, so equal hashes alone do
    // not make two blocks the same draw state.
    static bool SameEntries(const CustomPropertyBlock* a, const CustomPropertyBlock* b);

    const CustomPropertyEntry* GetEntries() const { return m_Entries; }
    int GetEntryCount() const { return m_EntryCount; }
    const float* GetValues() const { return m_Values; }
    int GetValueCount() const { return m_ValueCount; }

private:
    CustomPropertyEntry* FindEntry(FastPropertyName property);
    // Null (with the shape message logged) when the first entry of the property has another shape.
    bool CheckShape(const CustomPropertyEntry& entry, int rows, int columns) const;
    void GrowEntries();
    void ReserveValues(int needed);
    void Free();
    void CopyFrom(const CustomPropertyBlock& other);

    CustomPropertyEntry* m_Entries = nullptr;
    int m_EntryCount = 0;
    int m_EntryCapacity = 0;
    bool m_OwnsEntries = true;
    float* m_Values = nullptr;
    int m_ValueCount = 0;
    int m_ValueCapacity = 0;
    bool m_OwnsValues = true;
};
