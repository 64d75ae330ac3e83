/*
 * Packs property values into one float array and describes each run of floats with an entry
 * holding its shape and offset. The Add methods append through AddValues, which makes room in both
 * arrays first. The Set methods look up the first entry of the property and overwrite its floats
 * in place, appending when there is none. Ownership is tracked for each array separately, so a
 * view writes into the outside arrays until an append outgrows one, and only that one is then
 * replaced by an owned copy.
 */
#include "Runtime/Shaders/CustomPropertyBlock.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

namespace
{
const char* const kShapeMismatch = "The material property is different from already stored property.";
}

// Capacity equals count, so the first append finds the entry array full and moves it to owned
// storage. Until then the outside arrays must outlive the block, and the overwriting setters write
// into them.
CustomPropertyBlock::CustomPropertyBlock(CustomPropertyEntry* entries, int entryCount, float* values, int valueCount)
    : m_Entries(entries)
    , m_EntryCount(entryCount)
    , m_EntryCapacity(entryCount)
    , m_OwnsEntries(false)
    , m_Values(values)
    , m_ValueCount(valueCount)
    , m_ValueCapacity(valueCount)
    , m_OwnsValues(false)
{
}

CustomPropertyBlock::~CustomPropertyBlock()
{
    Free();
}

bool CustomPropertyBlock::SameEntries(const CustomPropertyBlock* a, const CustomPropertyBlock* b)
{
    if (a == b)
        return true;
    // A null block counts as empty. When both counts are 0 the loop never runs, so neither pointer
    // is dereferenced.
    const int count = a != nullptr ? a->m_EntryCount : 0;
    if (count != (b != nullptr ? b->m_EntryCount : 0))
        return false;
    for (int i = 0; i < count; ++i)
    {
        const CustomPropertyEntry& x = a->m_Entries[i];
        const CustomPropertyEntry& y = b->m_Entries[i];
        // The offset is part of the comparison because the same shapes packed in another order
        // would place a property's floats elsewhere.
        if (x.property.index != y.property.index || x.rows != y.rows || x.columns != y.columns ||
            x.textureDimension != y.textureDimension || x.count != y.count || x.offset != y.offset)
            return false;
    }
    return true;
}

CustomPropertyBlock::CustomPropertyBlock(const CustomPropertyBlock& other)
{
    CopyFrom(other);
}

CustomPropertyBlock& CustomPropertyBlock::operator=(const CustomPropertyBlock& other)
{
    if (this == &other)
        return *this;
    // Storage of its own that is large enough is kept, so that a block filled again each frame
    // allocates nothing once it has grown.
    if (m_OwnsEntries && m_OwnsValues && other.m_EntryCount <= m_EntryCapacity && other.m_ValueCount <= m_ValueCapacity)
    {
        // Counts go first, as both copies take their length from them. Capacities stay: a block
        // with room for 8 entries that takes over 3 still has room for 8.
        m_EntryCount = other.m_EntryCount;
        m_ValueCount = other.m_ValueCount;
        std::copy(other.m_Entries, other.m_Entries + m_EntryCount, m_Entries);
        std::copy(other.m_Values, other.m_Values + m_ValueCount, m_Values);
        return *this;
    }
    Free();
    CopyFrom(other);
    return *this;
}

// Deletes only what the block owns and leaves it in the default empty state. The ownership flags
// return to true because a null array may be deleted harmlessly and later growth allocates owned
// storage.
void CustomPropertyBlock::Free()
{
    if (m_OwnsEntries)
        delete[] m_Entries;
    if (m_OwnsValues)
        delete[] m_Values;
    m_Entries = nullptr;
    m_Values = nullptr;
    m_EntryCount = m_EntryCapacity = m_ValueCount = m_ValueCapacity = 0;
    m_OwnsEntries = m_OwnsValues = true;
}

// Overwrites the pointers without freeing them, so whatever the block held must be released first.
// The result owns its arrays even when the source is a view, and its capacity is the source's
// count, without the spare room.
void CustomPropertyBlock::CopyFrom(const CustomPropertyBlock& other)
{
    m_OwnsEntries = m_OwnsValues = true;
    m_EntryCount = m_EntryCapacity = other.m_EntryCount;
    m_ValueCount = m_ValueCapacity = other.m_ValueCount;
    m_Entries = m_EntryCount > 0 ? new CustomPropertyEntry[m_EntryCount] : nullptr;
    m_Values = m_ValueCount > 0 ? new float[m_ValueCount] : nullptr;
    std::copy(other.m_Entries, other.m_Entries + m_EntryCount, m_Entries);
    std::copy(other.m_Values, other.m_Values + m_ValueCount, m_Values);
}

void CustomPropertyBlock::GrowEntries()
{
    // Doubles from 1: 0, 1, 2, 4, 8. A view over 3 entries moves to an owned array of 6.
    const int capacity = m_EntryCapacity == 0 ? 1 : m_EntryCapacity * 2;
    CustomPropertyEntry* grown = new CustomPropertyEntry[capacity];
    std::copy(m_Entries, m_Entries + m_EntryCount, grown);
    // Outside storage is left to its owner.
    if (m_OwnsEntries)
        delete[] m_Entries;
    m_Entries = grown;
    m_EntryCapacity = capacity;
    m_OwnsEntries = true;
}

// Grows to exactly the needed size, not by doubling. The value count is left for the caller to
// raise. Pointers obtained earlier from FindValues or GetValues no longer hold after a move.
void CustomPropertyBlock::ReserveValues(int needed)
{
    if (needed <= m_ValueCapacity)
        return;
    float* grown = new float[needed];
    std::copy(m_Values, m_Values + m_ValueCount, grown);
    if (m_OwnsValues)
        delete[] m_Values;
    m_Values = grown;
    m_ValueCapacity = needed;
    m_OwnsValues = true;
}

// Always appends, even when the property already has an entry; lookups then meet the older one
// first. The values must not point into this block's own array, since ReserveValues may free that
// before the copy.
void CustomPropertyBlock::AddValues(FastPropertyName property, const float* values, int rows, int columns, int count)
{
    if (m_EntryCount == m_EntryCapacity)
        GrowEntries();
    // A 4 by 4 matrix with count 1 takes 16 floats: added to a block holding 5, it gets offset 5
    // and the value count becomes 21.
    const int size = rows * columns * count;
    ReserveValues(m_ValueCount + size);
    CustomPropertyEntry& entry = m_Entries[m_EntryCount++];
    entry.property = property;
    entry.rows = uint8_t(rows);
    entry.columns = uint8_t(columns);
    entry.textureDimension = 0;
    entry.count = count;
    // Read before the count is raised below, so it marks where the new floats start.
    entry.offset = m_ValueCount;
    std::copy(values, values + size, m_Values + m_ValueCount);
    m_ValueCount += size;
}

void CustomPropertyBlock::AddFloat(FastPropertyName property, float value)
{
    AddValues(property, &value, 1, 1, 1);
}

void CustomPropertyBlock::AddVector(FastPropertyName property, const float values[4])
{
    AddValues(property, values, 1, 4, 1);
}

void CustomPropertyBlock::AddColor(FastPropertyName property, const float rgba[4])
{
    const Vector4f color = ColorToActiveSpace(Vector4f(rgba[0], rgba[1], rgba[2], rgba[3]));
    AddValues(property, color.GetPtr(), 1, 4, 1);
}

void CustomPropertyBlock::AddMatrix(FastPropertyName property, const float values[16])
{
    AddValues(property, values, 4, 4, 1);
}

void CustomPropertyBlock::AddTexture(FastPropertyName property, int textureDimension, int32_t textureID)
{
    float slot;
    // The ID's bits are copied, not converted to a float number, so large IDs keep every bit. A
    // reader has to copy them back the same way.
    std::memcpy(&slot, &textureID, sizeof(slot));
    AddValues(property, &slot, 1, 1, 1);
    // AddValues has set the dimension to 0, and the entry it appended is the last one.
    m_Entries[m_EntryCount - 1].textureDimension = uint8_t(textureDimension);
}

CustomPropertyEntry* CustomPropertyBlock::FindEntry(FastPropertyName property)
{
    for (int i = 0; i < m_EntryCount; ++i)
        if (m_Entries[i].property == property)
            return &m_Entries[i];
    return nullptr;
}

bool CustomPropertyBlock::CheckShape(const CustomPropertyEntry& entry, int rows, int columns) const
{
    // Entries holding an array (count above 1) are refused even when rows and columns agree.
    if (entry.rows == rows && entry.columns == columns && entry.count == 1)
        return true;
    ErrorString(kShapeMismatch);
    return false;
}

void CustomPropertyBlock::SetComponent(FastPropertyName property, int columns, int component, float value)
{
    // A component outside the entry's columns would write into the next entry.
    if (columns < 1 || columns > 4 || component < 0 || component >= columns)
    {
        ErrorString(kShapeMismatch);
        return;
    }
    if (CustomPropertyEntry* entry = FindEntry(property))
    {
        if (CheckShape(*entry, 1, columns))
            m_Values[entry->offset + component] = value;
        return;
    }
    // The components not given start at 0: setting component 2 of 4 to 0.5 on a new property
    // stores 0, 0, 0.5, 0.
    float values[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    values[component] = value;
    AddValues(property, values, 1, columns, 1);
}

void CustomPropertyBlock::SetColorComponent(FastPropertyName property, int columns, int component, float value)
{
    SetComponent(property, columns, component, IsLinearColorSpace() ? GammaToLinearSpace(value) : value);
}

void CustomPropertyBlock::SetVector(FastPropertyName property, const float values[4])
{
    if (CustomPropertyEntry* entry = FindEntry(property))
    {
        if (CheckShape(*entry, 1, 4))
            std::copy(values, values + 4, m_Values + entry->offset);
        return;
    }
    AddVector(property, values);
}

void CustomPropertyBlock::SetTexture(FastPropertyName property, int textureDimension, int32_t textureID)
{
    if (CustomPropertyEntry* entry = FindEntry(property))
    {
        if (CheckShape(*entry, 1, 1))
        {
            // Same bit copy as in AddTexture; the dimension changes along with the ID so the two
            // stay a pair.
            std::memcpy(&m_Values[entry->offset], &textureID, sizeof(float));
            entry->textureDimension = uint8_t(textureDimension);
        }
        return;
    }
    AddTexture(property, textureDimension, textureID);
}

// Unlike FindEntry, this passes over entries of another shape, so a later entry with the right
// shape is still found.
const float* CustomPropertyBlock::FindValues(FastPropertyName property, int rows, int columns) const
{
    for (int i = 0; i < m_EntryCount; ++i)
    {
        const CustomPropertyEntry& entry = m_Entries[i];
        if (entry.property == property && entry.rows == rows && entry.columns == columns)
            return m_Values + entry.offset;
    }
    return nullptr;
}

// On false the output array is left untouched.
bool CustomPropertyBlock::GetColor(FastPropertyName property, float outRGBA[4]) const
{
    const float* values = FindVector(property);
    if (values == nullptr)
        return false;
    const Vector4f color = ColorFromActiveSpace(Vector4f(values[0], values[1], values[2], values[3]));
    std::copy(color.GetPtr(), color.GetPtr() + 4, outRGBA);
    return true;
}
