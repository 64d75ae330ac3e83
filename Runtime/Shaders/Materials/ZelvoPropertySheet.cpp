/*
 * Holds a material's saved floats, colours and texture placements in three maps and moves them
 * between stored bytes, shader defaults and a live PropertySheet. TransferTypeTree, TransferRead
 * and TransferWrite go through the maps in one order (textures, floats, colours) and have to agree
 * field by field, so a change to one needs the same change in the others. AddShaderDefaults and
 * AddMissingFrom only fill gaps in the saved maps, while ApplyToSheet goes the other way and
 * overwrites values of properties that the sheet already has. Textures are kept as instance IDs
 * and become objects only when they are applied.
 */
#include "Runtime/Shaders/Materials/ZelvoPropertySheet.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Textures/Texture.h"

namespace
{
// Scale and offset nodes carry this flag in the type tree.
constexpr int32_t kVectorFieldFlag = 0x200000;

// The alignment after the string has to match the one in ReadPropertyName, or every value after a
// name whose length is not a multiple of four would be read from the wrong place.
void TransferPropertyName(BinaryWriteTransfer& transfer, FastPropertyName id)
{
    transfer.TransferString(id.GetName());
    transfer.Align();
}

FastPropertyName ReadPropertyName(BinaryReadTransfer& transfer)
{
    std::string name;
    transfer.TransferString(name);
    transfer.Align();
    return Tintforge::GetPropertyID(name.c_str());
}

// Sorts iterators rather than entries, so no values are copied. The result is valid only while the
// map keeps those entries. The maps are ordered by ID, which is why a separate sort by name is
// needed before writing.
template <class Map>
std::vector<typename Map::const_iterator> SortedByName(const Map& map)
{
    std::vector<typename Map::const_iterator> sorted;
    sorted.reserve(map.size());
    for (auto it = map.begin(); it != map.end(); ++it)
        sorted.push_back(it);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b)
              { return std::strcmp(a->first.GetName(), b->first.GetName()) < 0; });
    return sorted;
}

// Reads a map written as (count, entries); the first value of a name wins.
template <class Map, class ReadValue>
void ReadMap(BinaryReadTransfer& transfer, Map& map, size_t minimumEntrySize, ReadValue readValue)
{
    int32_t count = 0;
    // The minimum entry size bounds the count by the bytes that are left. At 28 bytes per texture
    // entry, 280 remaining bytes allow at most 10 entries.
    transfer.ReadArraySize(count, minimumEntrySize);
    // Reading replaces the map's content and does not merge with earlier values.
    map.clear();
    for (int32_t i = 0; i < count; ++i)
    {
        const FastPropertyName id = ReadPropertyName(transfer);
        typename Map::mapped_type value{};
        // The value is read even when the name is already in the map, because the stream must move
        // past it to reach the next entry. emplace then leaves the existing value alone.
        readValue(value);
        map.emplace(id, value);
    }
}

void TypeTreeFloat(TypeTreeTransfer& transfer, const char* name)
{
    // Describing a field needs its type and name, so a constant stands in for a real value.
    const float value = 0.0f;
    transfer.Transfer(value, name);
}

void TypeTreeVector2(TypeTreeTransfer& transfer, const char* name)
{
    transfer.BeginTransfer(name, "Vector2f", nullptr, kVectorFieldFlag);
    TypeTreeFloat(transfer, "x");
    TypeTreeFloat(transfer, "y");
    transfer.EndTransfer();
}

// "name" "map" > "Array" > "data" "pair" > "first" "FastPropertyName", then the caller's second.
template <class Second>
void TypeTreeMap(TypeTreeTransfer& transfer, const char* name, const void* map, Second second)
{
    // Begin and end calls must pair up, as they form the nesting of the tree. For m_Floats the
    // path to a key is m_Floats, Array, data, first, name, and the value sits beside "first" as
    // "second".
    transfer.BeginTransfer(name, "map", map, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("first", "FastPropertyName", nullptr, kNoFieldFlags);
    const std::string propertyName;
    transfer.TransferString(propertyName, "name");
    transfer.EndTransfer();
    second();
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}

// Compares addresses, not names, so the argument must point at the element inside this sheet's own
// vector map; a copy would never match. A vector that merely ends in "_ST" but belongs to no
// texture property is not a companion.
bool IsTextureCompanion(const Tintforge::PropertySheet& sheet, const Vector4f* vector)
{
    for (const auto& texture : sheet.GetTextureProperties())
        if (texture.second.scaleOffset == vector || texture.second.texelSize == vector)
            return true;
    return false;
}
}

Tintforge::TexEnvTexture* ResolveTexEnvTexture(int32_t instanceID)
{
    // The ID can name an object of another class, and static_cast does not check, so the class
    // test has to come first.
    Object* object = ResolveInstanceID(instanceID);
    if (object == nullptr || !object->IsDerivedFrom(kTextureClassID))
        return nullptr;
    return static_cast<Texture*>(object);
}

void ZelvoPropertySheet::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.SetVersion(kVersion);
    TypeTreeMap(transfer, "m_TexEnvs", &m_TexEnvs,
                [&]
                {
                    transfer.BeginTransfer("second", "ZelvoTexEnv", nullptr, kNoFieldFlags);
                    const int32_t texture = 0;
                    transfer.TransferPPtr(texture, "m_Texture", "PPtr<Texture>");
                    TypeTreeVector2(transfer, "m_Scale");
                    TypeTreeVector2(transfer, "m_Offset");
                    transfer.EndTransfer();
                });
    TypeTreeMap(transfer, "m_Floats", &m_Floats, [&] { TypeTreeFloat(transfer, "second"); });
    TypeTreeMap(transfer, "m_Colors", &m_Colors,
                [&]
                {
                    transfer.BeginTransfer("second", "ColorRGBA", nullptr, kNoFieldFlags);
                    for (const char* channel : { "r", "g", "b", "a" })
                        TypeTreeFloat(transfer, channel);
                    transfer.EndTransfer();
                });
}

void ZelvoPropertySheet::TransferRead(BinaryReadTransfer& transfer)
{
    // Each entry holds at least its name's length and its value.
    ReadMap(transfer, m_TexEnvs, 4 + 8 + 16,
            [&](ZelvoTexEnv& value)
            {
                transfer.TransferPPtr(value.texture);
                transfer.Transfer(value.scale.x);
                transfer.Transfer(value.scale.y);
                transfer.Transfer(value.offset.x);
                transfer.Transfer(value.offset.y);
            });
    ReadMap(transfer, m_Floats, 4 + 4, [&](float& value) { transfer.Transfer(value); });
    ReadMap(transfer, m_Colors, 4 + 16,
            [&](ColorRGBA& value)
            {
                for (int i = 0; i < 4; ++i)
                    transfer.Transfer(value[i]);
            });
}

void ZelvoPropertySheet::TransferWrite(BinaryWriteTransfer& transfer) const
{
    // The order of fields below is the one TransferRead expects: reference, scale x and y, offset
    // x and y.
    const auto texEnvs = SortedByName(m_TexEnvs);
    transfer.WriteArraySize(int32_t(texEnvs.size()));
    for (const auto& entry : texEnvs)
    {
        TransferPropertyName(transfer, entry->first);
        transfer.TransferPPtr(entry->second.texture);
        transfer.Transfer(entry->second.scale.x);
        transfer.Transfer(entry->second.scale.y);
        transfer.Transfer(entry->second.offset.x);
        transfer.Transfer(entry->second.offset.y);
    }
    const auto floats = SortedByName(m_Floats);
    transfer.WriteArraySize(int32_t(floats.size()));
    for (const auto& entry : floats)
    {
        TransferPropertyName(transfer, entry->first);
        transfer.Transfer(entry->second);
    }
    const auto colors = SortedByName(m_Colors);
    transfer.WriteArraySize(int32_t(colors.size()));
    for (const auto& entry : colors)
    {
        TransferPropertyName(transfer, entry->first);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(entry->second[i]);
    }
}

void ZelvoPropertySheet::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    // Only texture entries refer to objects; floats and colours hold nothing to remap.
    for (auto& entry : m_TexEnvs)
        transfer.RemapPPtr(entry.second.texture);
}

bool ZelvoPropertySheet::AddShaderDefaults(const Tintforge::PropertySheet& defaults)
{
    bool added = false;
    // emplace inserts only when the key is absent, and its second result says whether it did, so a
    // saved value is never replaced.
    for (const auto& entry : defaults.GetFloats())
        added |= m_Floats.emplace(entry.first, entry.second).second;
    for (const auto& entry : defaults.GetVectors())
    {
        // The texture entry already carries this placement. Saved as a colour as well,
        // "_MainTex_ST" would exist twice, and ApplyToSheet would write the copy back as a vector.
        if (IsTextureCompanion(defaults, &entry.second))
            continue;
        const Vector4f& v = entry.second;
        added |= m_Colors.emplace(entry.first, ColorRGBA(v.x, v.y, v.z, v.w)).second;
    }
    for (const auto& entry : defaults.GetTextureProperties())
    {
        if (m_TexEnvs.count(entry.first) != 0)
            continue;
        // The texture ID stays 0, as the default's texture itself is not taken over.
        ZelvoTexEnv value;
        if (const Tintforge::TexEnv* texEnv = entry.second.texEnv)
        {
            value.scale = Vector2f(texEnv->GetScaleX(), texEnv->GetScaleY());
            value.offset = Vector2f(texEnv->GetOffsetX(), texEnv->GetOffsetY());
        }
        m_TexEnvs.emplace(entry.first, value);
        added = true;
    }
    return added;
}

void ZelvoPropertySheet::ApplyToSheet(Tintforge::PropertySheet& sheet) const
{
    // Goes through the sheet's properties and looks each one up in the saved map, so a saved value
    // that the sheet does not declare is left out and stays in the saved map.
    for (const auto& entry : sheet.GetFloats())
    {
        auto saved = m_Floats.find(entry.first);
        if (saved != m_Floats.end())
            sheet.SetFloat(entry.first, saved->second);
    }
    const bool linear = IsLinearColorSpace();
    for (const auto& entry : sheet.GetVectors())
    {
        auto saved = m_Colors.find(entry.first);
        if (saved == m_Colors.end())
            continue;
        const ColorRGBA& c = saved->second;
        Vector4f value(c.r, c.g, c.b, c.a);
        // Saved colours are in gamma space. Conversion is limited to marked colours, since a plain
        // vector may hold any four numbers.
        if (linear && sheet.IsColorProperty(entry.first))
            value = GammaToLinearSpaceRGB(value);
        sheet.SetVector(entry.first, value);
    }
    // Collected first: assigning a texture may add companion vectors to the sheet.
    std::vector<FastPropertyName> textures;
    for (const auto& entry : sheet.GetTextureProperties())
        textures.push_back(entry.first);
    for (FastPropertyName id : textures)
    {
        auto saved = m_TexEnvs.find(id);
        if (saved == m_TexEnvs.end())
            continue;
        const ZelvoTexEnv& value = saved->second;
        // An ID of 0 or one that is no texture resolves to null. The call is still made, so the
        // saved scale and offset are applied without a texture.
        sheet.SetTextureWithPlacement(id, ResolveTexEnvTexture(value.texture), value.scale.x, value.scale.y,
                                      value.offset.x, value.offset.y);
    }
}

void ZelvoPropertySheet::AddMissingFrom(const ZelvoPropertySheet& other)
{
    // Range insert on a std::map skips keys that are already present, so existing values win in
    // all three maps.
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
}

void ZelvoPropertySheet::Clear()
{
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}

// Null when there is no entry. Otherwise the pointer leads into the map and lets the caller change
// the value in place; as with the other two finders, it stays valid until that entry is erased or
// the map is cleared.
ZelvoTexEnv* ZelvoPropertySheet::FindTexEnv(FastPropertyName id)
{
    auto it = m_TexEnvs.find(id);
    return it != m_TexEnvs.end() ? &it->second : nullptr;
}

float* ZelvoPropertySheet::FindFloat(FastPropertyName id)
{
    auto it = m_Floats.find(id);
    return it != m_Floats.end() ? &it->second : nullptr;
}

ColorRGBA* ZelvoPropertySheet::FindColor(FastPropertyName id)
{
    auto it = m_Colors.find(id);
    return it != m_Colors.end() ? &it->second : nullptr;
}
