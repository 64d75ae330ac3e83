#pragma once
// The shader property values one draw sees: floats, vectors (colours among
// them), float arrays (matrices as 16 floats, stored in one pool), textures
// with their placement, buffer handles, and which properties are colours.
// Every texture property keeps two companion vectors, "<name>_ST" (scale and
// offset) and "<name>_TexelSize"; a companion whose name is a built-in vector
// lives in the device's built-in block. Program parameters resolve through the
// lookup order of the Find functions: the device's built-in block for built-in
// IDs, then the draw's sheet, then the global sheet, then a fixed default.
// Main thread only; the reference count is atomic.

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "Runtime/GfxDevice/TextureID.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/ThreadSharedObject.h"

struct TexturePropertyRecord;

namespace Tintforge
{
class TexEnvTexture;

// Where a Find function took its value from.
enum PropertySource
{
    kSourceSheet = 0,
    kSourceGlobal = 1,
    kSourceBuiltin = 2,
    kSourceNoName = 3, // the ID was -1
    kSourceDefault = 4,
};

// The object that owns a sheet (a material) and hears when its textures change.
class PropertySheetOwner
{
public:
    virtual void MarkPropertiesChanged() = 0;

protected:
    ~PropertySheetOwner() = default;
};

// A texture property: its environment (owned) and its two companion vectors.
struct TextureProperty
{
    TexEnv* texEnv = nullptr;
    Vector4f* scaleOffset = nullptr;
    Vector4f* texelSize = nullptr;
};

class PropertySheet : public ThreadSharedObject
{
public:
    PropertySheet() = default;
    // A deep copy without the owner: new environments registered with the same textures.
    PropertySheet(const PropertySheet& source);
    ~PropertySheet() override;

    void SetFloat(FastPropertyName id, float value) { m_Floats[id] = value; }
    void SetVector(FastPropertyName id, const Vector4f& value) { m_Vectors[id] = value; }
    void SetVectorXYZW(FastPropertyName id, float x, float y, float z, float w) { SetVector(id, Vector4f(x, y, z, w)); }
    // A missing vector starts as zeros.
    void SetVectorComponent(FastPropertyName id, int component, float value);
    // A larger array moves to the end of the pool; a smaller or equal one is overwritten in place.
    void SetFloatArray(FastPropertyName id, const float* values, uint32_t count);

    // Assigns a texture object (null clears it); a texture whose dimension differs
    // from the property's declared one is reported and still assigned.
    void SetTexture(FastPropertyName id, TexEnvTexture* texture);
    // A raw 2D device texture (render surfaces), with its size and UV scale; no dimension check.
    void SetTextureWithSize(FastPropertyName id, TextureID handle, int width, int height, float texelWidth,
                            float texelHeight, float uvScaleX, float uvScaleY);
    void SetTextureWithPlacement(FastPropertyName id, TexEnvTexture* texture, float scaleX, float scaleY,
                                 float offsetX, float offsetY);
    void SetTextureOffset(FastPropertyName id, float x, float y);
    void SetTextureScale(FastPropertyName id, float x, float y);
    // index 0 scale x, 1 scale y, 2 offset x, 3 offset y.
    void SetTexturePlacementComponent(FastPropertyName id, int index, float value);

    // The texture property, created with a default environment and its companions when missing.
    TextureProperty& GetOrCreateTextureProperty(FastPropertyName id);
    // Its environment.
    TexEnv& GetOrCreateTexEnv(FastPropertyName id) { return *GetOrCreateTextureProperty(id).texEnv; }
    // Stores a texture environment made from a declared property (taken over), with its companions.
    TextureProperty& AddTexEnv(FastPropertyName id, TexEnv* texEnv);
    // Sets whichever companion reference is still unset.
    void AddTextureAuxiliaries(FastPropertyName id, TextureProperty& property);

    // The shared zero when missing; nothing is created.
    const float& GetFloat(FastPropertyName id) const;
    const Vector4f& GetVector(FastPropertyName id) const;
    // Null when missing.
    const float* GetFloatArray(FastPropertyName id, uint32_t& outCount) const;
    const TexEnv* GetTexEnv(FastPropertyName id) const;
    TexEnv* GetTexEnv(FastPropertyName id);
    const TextureProperty* FindTextureProperty(FastPropertyName id) const;
    const uint64_t& GetBuffer(FastPropertyName id) const;
    void AddColorProperty(FastPropertyName id) { m_ColorIDs.insert(id); }
    bool IsColorProperty(FastPropertyName id) const { return m_ColorIDs.count(id) != 0; }
    // Floats, vectors, float arrays, textures or buffers (not the colour IDs).
    bool HasProperty(FastPropertyName id) const;
    size_t GetMemorySize() const;

    // Read-only walks over the values (saved material properties merge from them).
    const std::map<FastPropertyName, float>& GetFloats() const { return m_Floats; }
    const std::map<FastPropertyName, Vector4f>& GetVectors() const { return m_Vectors; }
    const std::map<FastPropertyName, TextureProperty>& GetTextureProperties() const { return m_Textures; }

    PropertySheetOwner* GetOwner() const { return m_Owner; }
    void SetOwner(PropertySheetOwner* owner) { m_Owner = owner; }

    // Lookups in the order above. A built-in float is the x of its vector slot.
    static const float& FindFloat(const PropertySheet* sheet, FastPropertyName id, int& outSource);
    static const Vector4f& FindVector(const PropertySheet* sheet, FastPropertyName id, int& outSource);
    // A sheet entry counts when wanted is above 16 or it holds at least wanted floats;
    // the identity matrix is the default.
    static const float* FindFloatArray(const PropertySheet* sheet, FastPropertyName id, uint32_t wanted,
                                       uint32_t& outCount, int& outSource);
    // The first usable texture of: the built-in slot, the sheet (or its default texture
    // name), the global sheet; otherwise the shared default of the wanted dimension.
    static const TexEnv& FindTexEnv(const PropertySheet* sheet, FastPropertyName id, int wantedDimension,
                                    int& outSource);
    // (dimension, coordinate generation) of the property's environment; (-1, -1) without one.
    static void GetTexEnvBinding(const PropertySheet* sheet, FastPropertyName id, int& outDimension,
                                 int& outTexGenMode);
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

    // The companion vector of the property with the suffix: the device's built-in
    // slot for a built-in name, else this sheet's vector (created with the default).
    Vector4f* CompanionVector(FastPropertyName id, const char* suffix, const Vector4f& initial);
    void SetTexelSizeFrom(TextureProperty& property, TexEnvTexture* texture);
    void ReportDimensionMismatch(FastPropertyName id, const TexEnv& texEnv, TexEnvTexture* texture) const;

    std::map<FastPropertyName, float> m_Floats;
    std::map<FastPropertyName, Vector4f> m_Vectors;
    std::map<FastPropertyName, ArrayEntry> m_FloatArrays;
    std::vector<float> m_Pool;
    std::map<FastPropertyName, TextureProperty> m_Textures;
    std::set<FastPropertyName> m_ColorIDs;
    std::map<FastPropertyName, uint64_t> m_Buffers;
    PropertySheetOwner* m_Owner = nullptr;
};

// The one sheet of globally set values, made on first use.
PropertySheet& GetGlobalProperties();
// Drops the global sheet and its values: they are keyed by property IDs that a later start of the
// engine numbers afresh, and built-in companions point into the graphics device that a restart
// replaces. The engine's clean-up calls it; the next use makes an empty sheet.
void ResetGlobalProperties();

// Fills a texture binding from the environment (TexEnv::PrepareBinding on unit 0):
// the texture matrix is taken from matrixID when it is not -1.
void FillTextureBindingSlot(const TexEnv& texture, FastPropertyName matrixID, const PropertySheet* sheet,
                            TexturePropertyRecord& slot);
}
