/*
 * Stores shader property values by ID and resolves them for drawing through a chain of fallbacks.
 * Each texture property owns a TexEnv and points at two companion vectors, "_ST" and "_TexelSize",
 * which live in the sheet's vector map or in the device's built-in values; the texture setters
 * keep these in step with the TexEnv. The Find functions take a sheet that may be null, fall back
 * to the global sheet and then to constants, and report where the value came from. All of them but
 * FindBuffer also serve built-in IDs and let a renderer's override go ahead of the sheet.
 */
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/TexturePropertyRecord.h"
#include "Runtime/Shaders/DefaultTextures.h"
#include "Runtime/Shaders/TexEnvTexture.h"

namespace propertysheet_detail
{
// The getters and finders return references and pointers, so their fallback values need storage
// that outlives the call.
const float kZeroFloat = 0.0f;
const Vector4f kZeroVector;
const uint64_t kZeroBuffer = 0;
const Matrix4x4f kIdentity;
// Scale is in x and y, offset in z and w, so this stands for a texture neither scaled nor shifted.
const Vector4f kInitialScaleOffset(1.0f, 1.0f, 0.0f, 0.0f);
const Vector4f kNoTexelSize(1.0f, 1.0f, 1.0f, 1.0f);

// Built-in values live in the installed device; without one they read as defaults.
// The drawing renderer's own value of a property, ahead of its material's: at least minimumSize floats.
const float* FindRendererOverride(FastPropertyName id, uint32_t minimumSize, int* outSize = nullptr)
{
    const GfxDevice* device = GetGfxDevice();
    if (device == nullptr || !device->HasMaterialPropertyOverrides())
        return nullptr;
    const float* values = nullptr;
    int size = 0;
    // An override that is too short counts as absent, and the caller goes on to the sheet. With a
    // minimum of 16, an override of 4 floats gives null.
    if (!device->FindMaterialPropertyOverride(id.index, values, size) || static_cast<uint32_t>(size) < minimumSize)
        return nullptr;
    if (outSize != nullptr)
        *outSize = size;
    return values;
}

// The drawing renderer's own texture of a property (a sprite's), ahead of its material's: the
// texture's device ID in one value. A pass binds its stages one after another, so a few
// environments in turn are enough to keep each valid until it is bound.
const Tintforge::TexEnv* RendererTextureOverride(FastPropertyName id, int wantedDimension)
{
    const float* value = FindRendererOverride(id, 1);
    if (value == nullptr)
        return nullptr;
    TextureID handle = 0;
    // The float's bytes are the ID itself, so they are copied unchanged; a numeric cast would
    // convert them into another number.
    std::memcpy(&handle, value, sizeof handle);
    // An ID of 0 means the renderer supplies no texture, and the lookup continues with the
    // material.
    if (handle == 0)
        return nullptr;
    static Tintforge::TexEnv scratch[8];
    static size_t next = 0;
    // Slots are handed out in turn. The first call gets slot 0 and the ninth gets it again, so a
    // returned environment keeps its content through the next seven calls.
    Tintforge::TexEnv& env = scratch[next++ % 8];
    // Slots are reused for different properties, so the dimension has to be set on each call.
    env.SetDeclaredDimension(wantedDimension == Tintforge::kTexEnvDimensionAny ? Tintforge::kTexEnvDimension2D : wantedDimension);
    env.SetRawTexture(handle, 1.0f, 1.0f);
    return &env;
}

BuiltinShaderParamValues* BuiltinValues()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? &device->GetBuiltinParamValues() : nullptr;
}

const Tintforge::TexEnv& DefaultTexEnv(int dimension)
{
    static Tintforge::TexEnv defaults[6];
    static bool made = false;
    if (!made)
    {
        // Each default environment declares the dimension equal to its index, which lets the
        // lookup below index the array directly.
        for (int d = 0; d < 6; ++d)
            defaults[d].SetDeclaredDimension(d);
        made = true;
    }
    // A dimension outside 0 to 5, such as -1 or 6, takes the entry for any dimension instead of
    // reading beyond the array.
    return defaults[dimension >= 0 && dimension < 6 ? dimension : Tintforge::kTexEnvDimensionAny];
}

// Null covers three cases: the ID is not a built-in texture, there is no environment for it, or
// its environment does not suit the wanted dimension. Callers then try their next source.
const Tintforge::TexEnv* UsableBuiltinTexEnv(FastPropertyName id, int wantedDimension)
{
    if (!id.IsBuiltinTexture())
        return nullptr;
    const Tintforge::TexEnv* builtin = Tintforge::GetBuiltinTexEnv(id.BuiltinIndex());
    return builtin != nullptr && builtin->IsUsableFor(wantedDimension) ? builtin : nullptr;
}
}

using namespace propertysheet_detail;

namespace Tintforge
{
// Plain maps are copied by the initialiser list, but textures need the loop: each environment is
// cloned, owned by the new sheet and tied to the new sheet's companion vectors. Copying the
// source's pointers would leave two sheets deleting one environment and writing to each other's
// vectors.
PropertySheet::PropertySheet(const PropertySheet& source)
    : ThreadSharedObject(source), m_Floats(source.m_Floats), m_Vectors(source.m_Vectors),
      m_FloatArrays(source.m_FloatArrays), m_Pool(source.m_Pool), m_ColorIDs(source.m_ColorIDs),
      m_Buffers(source.m_Buffers)
{
    for (const auto& [id, sourceProperty] : source.m_Textures)
    {
        TextureProperty property;
        property.texEnv = new TexEnv(*sourceProperty.texEnv);
        property.texEnv->SetOwner(this);
        // m_Vectors is already filled at this point, so companions held in the map are found in
        // this sheet's copy and not created anew.
        AddTextureAuxiliaries(id, property);
        if (sourceProperty.scaleOffset != nullptr)
            *property.scaleOffset = *sourceProperty.scaleOffset;
        if (sourceProperty.texelSize != nullptr)
            *property.texelSize = *sourceProperty.texelSize;
        // The clone must refer to this sheet's vector and not the source's. Where the source
        // environment had none, the clone gets none.
        property.texEnv->SetScaleOffsetVector(sourceProperty.texEnv->GetScaleOffsetVector() != nullptr
                                                  ? property.scaleOffset
                                                  : nullptr);
        m_Textures.emplace(id, property);
    }
}

// Only the environments are deleted. The companion pointers are not owned, as they lead into
// m_Vectors or into the device.
PropertySheet::~PropertySheet()
{
    for (auto& [id, property] : m_Textures)
        delete property.texEnv;
}

void PropertySheet::SetVectorComponent(FastPropertyName id, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    // Indexing creates a missing vector, so setting a single component is enough to make the
    // property exist in the sheet.
    m_Vectors[id][component] = value;
}

// All arrays share one pool. An array that is new or longer than its present count gets a new
// range at the end; otherwise its range is overwritten in place. With 20 floats in the pool,
// growing an array from 4 to 8 gives it offset 20 and a pool of 28.
void PropertySheet::SetFloatArray(FastPropertyName id, const float* values, uint32_t count)
{
    auto it = m_FloatArrays.find(id);
    if (it == m_FloatArrays.end() || it->second.count < count)
    {
        ArrayEntry entry;
        // An offset is kept instead of a pointer because the resize below can move the pool's
        // memory.
        entry.offset = uint32_t(m_Pool.size());
        m_Pool.resize(m_Pool.size() + count);
        it = m_FloatArrays.insert_or_assign(id, entry).first;
    }
    it->second.count = count;
    std::copy(values, values + count, m_Pool.begin() + it->second.offset);
}

// Finds or creates the vector named after the texture plus a suffix, such as "_MainTex" with
// "_ST". If that name is a built-in vector and a device is installed, the device's value is used
// as it stands and the initial value is not applied.
Vector4f* PropertySheet::CompanionVector(FastPropertyName id, const char* suffix, const Vector4f& initial)
{
    const FastPropertyName companion = GetPropertyID((std::string(id.GetName()) + suffix).c_str());
    if (companion.IsBuiltinVector())
    {
        BuiltinShaderParamValues* values = BuiltinValues();
        if (values != nullptr && companion.BuiltinIndex() < kBuiltinVectorParamCount)
            return &values->GetWritableVectorParam(companion.BuiltinIndex());
    }
    // try_emplace keeps a value that was set before the texture property existed. Nodes of a
    // std::map do not move, so the returned address stays valid while other vectors are added.
    return &m_Vectors.try_emplace(companion, initial).first->second;
}

void PropertySheet::AddTextureAuxiliaries(FastPropertyName id, TextureProperty& property)
{
    // Pointers that are already set are kept, so repeated calls cost only the two tests.
    if (property.scaleOffset == nullptr)
        property.scaleOffset = CompanionVector(id, "_ST", kInitialScaleOffset);
    if (property.texelSize == nullptr)
        property.texelSize = CompanionVector(id, "_TexelSize", kNoTexelSize);
}

// On return the property has an environment owned by this sheet and both companion pointers set.
// The setters below rely on that and dereference them without checks.
TextureProperty& PropertySheet::GetOrCreateTextureProperty(FastPropertyName id)
{
    auto it = m_Textures.find(id);
    if (it == m_Textures.end())
    {
        TextureProperty property;
        property.texEnv = new TexEnv();
        property.texEnv->SetOwner(this);
        it = m_Textures.emplace(id, property).first;
    }
    AddTextureAuxiliaries(id, it->second);
    return it->second;
}

// The sheet takes ownership of the given environment and deletes the one it replaces, so pointers
// obtained earlier through GetTexEnv for this ID must not be used afterwards.
TextureProperty& PropertySheet::AddTexEnv(FastPropertyName id, TexEnv* texEnv)
{
    TextureProperty& property = GetOrCreateTextureProperty(id);
    delete property.texEnv;
    property.texEnv = texEnv;
    texEnv->SetOwner(this);
    return property;
}

// The vector holds the texel size in x and y and the width and height in z and w. The companion
// pointer must already be set, as it is after GetOrCreateTextureProperty.
void PropertySheet::SetTexelSizeFrom(TextureProperty& property, TexEnvTexture* texture)
{
    *property.texelSize = texture != nullptr ? Vector4f(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                                                        float(texture->GetGLWidth()), float(texture->GetGLHeight()))
                                             : kNoTexelSize;
}

// Only logs an error, and the texture stays assigned. A null texture, a property that accepts any
// dimension and a matching dimension pass silently.
void PropertySheet::ReportDimensionMismatch(FastPropertyName id, const TexEnv& texEnv, TexEnvTexture* texture) const
{
    const int declared = texEnv.GetDeclaredDimension();
    if (texture == nullptr || declared == kTexEnvDimensionAny || declared == texture->GetDimension())
        return;
    std::string message = "Error assigning ";
    message += GetTexEnvDimensionName(texture->GetDimension());
    message += " texture to ";
    message += GetTexEnvDimensionName(declared);
    message += " texture property '";
    message += id.GetName();
    message += "': Dimensions must match";
    ErrorString(message);
}

void PropertySheet::SetTexture(FastPropertyName id, TexEnvTexture* texture)
{
    TextureProperty& property = GetOrCreateTextureProperty(id);
    TexEnv& texEnv = *property.texEnv;
    if (texture != nullptr)
    {
        texEnv.SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, property.scaleOffset);
        SetTexelSizeFrom(property, texture);
        ReportDimensionMismatch(id, texEnv, texture);
    }
    else
    {
        texEnv.SetTexture(0, kTexEnvDimensionNone, nullptr, property.scaleOffset);
        *property.texelSize = kNoTexelSize;
    }
    // Comes last so that the companion vector is refreshed from the environment's final state.
    texEnv.UpdateScaleOffsetVector();
}

// Does the work of SetTexture and sets scale and offset in the same step, so the companion vector
// is refreshed once, after texture, offset and scale are all in place. A null texture still
// receives the placement.
void PropertySheet::SetTextureWithPlacement(FastPropertyName id, TexEnvTexture* texture, float scaleX, float scaleY,
                                            float offsetX, float offsetY)
{
    TextureProperty& property = GetOrCreateTextureProperty(id);
    TexEnv& texEnv = *property.texEnv;
    if (texture != nullptr)
        texEnv.SetTexture(texture->GetTextureID(), texture->GetDimension(), texture, property.scaleOffset);
    else
        texEnv.SetTexture(0, kTexEnvDimensionNone, nullptr, property.scaleOffset);
    texEnv.SetOffset(offsetX, offsetY);
    texEnv.SetScale(scaleX, scaleY);
    SetTexelSizeFrom(property, texture);
    ReportDimensionMismatch(id, texEnv, texture);
    texEnv.UpdateScaleOffsetVector();
}

// Assigns a 2D texture known only by its device handle. There is no texture object to ask, so the
// caller supplies the size, texel size and UV scale, and no dimension check is made.
void PropertySheet::SetTextureWithSize(FastPropertyName id, TextureID handle, int width, int height, float texelWidth,
                                       float texelHeight, float uvScaleX, float uvScaleY)
{
    TextureProperty& property = GetOrCreateTextureProperty(id);
    TexEnv& texEnv = *property.texEnv;
    if (handle != 0)
    {
        texEnv.SetTexture(handle, kTexEnvDimension2D, nullptr, property.scaleOffset);
        texEnv.SetUVScale(uvScaleX, uvScaleY);
        *property.texelSize = Vector4f(texelWidth, texelHeight, float(width), float(height));
    }
    else
    {
        texEnv.SetTexture(0, kTexEnvDimensionNone, nullptr, property.scaleOffset);
        *property.texelSize = kNoTexelSize;
    }
    texEnv.UpdateScaleOffsetVector();
}

// Writes z and w straight from the environment. Unlike the scale, the offset is not multiplied by
// the UV scale.
void PropertySheet::SetTextureOffset(FastPropertyName id, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(id);
    property.texEnv->SetOffset(x, y);
    property.scaleOffset->z = property.texEnv->GetOffsetX();
    property.scaleOffset->w = property.texEnv->GetOffsetY();
}

void PropertySheet::SetTextureScale(FastPropertyName id, float x, float y)
{
    TextureProperty& property = GetOrCreateTextureProperty(id);
    TexEnv& texEnv = *property.texEnv;
    texEnv.SetScale(x, y);
    // Shaders see the product of the property's scale and the texture's UV scale: a scale of 2
    // with a UV scale of 0.5 is stored as 1. The environment keeps the two factors apart.
    property.scaleOffset->x = texEnv.GetScaleX() * texEnv.GetUVScaleX();
    property.scaleOffset->y = texEnv.GetScaleY() * texEnv.GetUVScaleY();
}

// Index 0 and 1 are scale x and y, 2 and 3 are offset x and y; any other index is ignored before a
// property is created.
void PropertySheet::SetTexturePlacementComponent(FastPropertyName id, int index, float value)
{
    if (index < 0 || index > 3)
        return;
    TextureProperty& property = GetOrCreateTextureProperty(id);
    TexEnv& texEnv = *property.texEnv;
    texEnv.SetPlacementComponent(index, value);
    // The UV scale applies to indices 0 and 1 only, as in SetTextureScale, so the index test also
    // keeps this two-element array within bounds.
    const float uvScale[2] = {texEnv.GetUVScaleX(), texEnv.GetUVScaleY()};
    (*property.scaleOffset)[index] = index < 2 ? value * uvScale[index] : value;
}

// A missing float reads as zero, just like a stored zero. HasProperty tells the two apart.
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
    // The pointer leads into the shared pool, so it must not be kept across a SetFloatArray call
    // that enlarges the pool.
    return m_Pool.data() + it->second.offset;
}

const TexEnv* PropertySheet::GetTexEnv(FastPropertyName id) const
{
    auto it = m_Textures.find(id);
    return it != m_Textures.end() ? it->second.texEnv : nullptr;
}

TexEnv* PropertySheet::GetTexEnv(FastPropertyName id)
{
    auto it = m_Textures.find(id);
    return it != m_Textures.end() ? it->second.texEnv : nullptr;
}

const TextureProperty* PropertySheet::FindTextureProperty(FastPropertyName id) const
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
    return m_Floats.count(id) || m_Vectors.count(id) || m_FloatArrays.count(id) || m_Textures.count(id) ||
           m_Buffers.count(id);
}

size_t PropertySheet::GetMemorySize() const
{
    return sizeof(*this) + 8 * m_Floats.size() + 20 * m_Vectors.size() + 12 * m_FloatArrays.size() + m_Pool.size() +
           28 * m_Textures.size() + 8 * m_ColorIDs.size() + 12 * m_Buffers.size();
}

// The value of the ID in the sheet's map (source 0), else in the global sheet's (1), else the default (4).
template <class Value>
const Value& FindInSheets(const std::map<FastPropertyName, Value> PropertySheet::*map, const PropertySheet* sheet,
                          FastPropertyName id, const Value& fallback, int& outSource)
{
    // The position in this array is also the source number reported to the caller, so the order of
    // the two sheets matters. A null sheet is skipped and only the global one is searched.
    const PropertySheet* sheets[2] = {sheet, &GetGlobalProperties()};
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
    // Built-in parameters are looked up as vectors, so a built-in float is the x component. An
    // invalid ID takes the same path and gives zero with kSourceNoName.
    if (!id.IsValid() || id.IsBuiltin())
        return FindVector(sheet, id, outSource).x;
    if (const float* value = FindRendererOverride(id, 1))
    {
        // A renderer's override is reported as if it came from the sheet; callers cannot tell the
        // two apart by the source.
        outSource = kSourceSheet;
        return *value;
    }
    return FindInSheets(&PropertySheet::m_Floats, sheet, id, kZeroFloat, outSource);
}

// The order is invalid ID, built-in value, renderer override, given sheet, global sheet, zero. A
// built-in ID never reaches the sheets, so a sheet entry under such an ID is not seen here.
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
        // Without a device, or with an index beyond the built-in vectors, the value is zero but
        // the source is still kSourceBuiltin.
        if (values == nullptr || id.BuiltinIndex() >= kBuiltinVectorParamCount)
            return kZeroVector;
        return values->GetVectorParam(id.BuiltinIndex());
    }
    const GfxDevice* device = GetGfxDevice();
    if (device != nullptr && device->HasMaterialPropertyOverrides())
        if (const Vector4f* value = device->FindMaterialPropertyVectorOverride(id.index))
        {
            outSource = kSourceSheet;
            return *value;
        }
    return FindInSheets(&PropertySheet::m_Vectors, sheet, id, kZeroVector, outSource);
}

const float* PropertySheet::FindFloatArray(const PropertySheet* sheet, FastPropertyName id, uint32_t wanted,
                                           uint32_t& outCount, int& outSource)
{
    // Built-in and default values are single matrices of 16 floats, so no more than that may be
    // reported. A request for 64 gives 16, a request for 4 gives 4.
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
    int overrideSize = 0;
    // For requests above 16 floats an override of 16 is enough, and the count reported is then the
    // override's own size, limited to what was wanted.
    if (const float* values = FindRendererOverride(id, std::min<uint32_t>(wanted, 16), &overrideSize))
    {
        outSource = kSourceSheet;
        outCount = std::min(static_cast<uint32_t>(overrideSize), wanted);
        return values;
    }
    const PropertySheet* candidates[2] = {sheet, &GetGlobalProperties()};
    for (int source = kSourceSheet; source <= kSourceGlobal; ++source)
    {
        if (candidates[source] == nullptr)
            continue;
        uint32_t stored = 0;
        const float* values = candidates[source]->GetFloatArray(id, stored);
        // Requests of up to 16 floats need an array at least that long, while longer requests take
        // whatever is stored. Wanting 16, a stored 12 is passed over for the next sheet; wanting
        // 64, a stored 20 is returned with a count of 20.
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

// Always returns an environment. Each candidate from the built-ins and the sheets must suit the
// wanted dimension, otherwise the search goes on, ending at the default environment for that
// dimension.
const TexEnv& PropertySheet::FindTexEnv(const PropertySheet* sheet, FastPropertyName id, int wantedDimension,
                                        int& outSource)
{
    if (!id.IsValid())
    {
        outSource = kSourceNoName;
        return DefaultTexEnv(wantedDimension);
    }
    if (const TexEnv* builtin = UsableBuiltinTexEnv(id, wantedDimension))
    {
        outSource = kSourceBuiltin;
        return *builtin;
    }
    // Comes before the sheet so that a renderer's own texture replaces the one its material
    // assigns to the same property.
    if (const TexEnv* renderers = RendererTextureOverride(id, wantedDimension))
    {
        outSource = kSourceSheet;
        return *renderers;
    }
    const TexEnv* own = sheet != nullptr ? sheet->GetTexEnv(id) : nullptr;
    if (own != nullptr)
    {
        if (own->IsUsableFor(wantedDimension))
        {
            outSource = kSourceSheet;
            return *own;
        }
        // The sheet declares the property but its texture cannot be used, so the default named by
        // the property is tried, first as a built-in and then in the global sheet, before the
        // global texture of the original ID.
        const FastPropertyName fallback = own->GetDefaultTexture();
        if (const TexEnv* builtin = UsableBuiltinTexEnv(fallback, wantedDimension))
        {
            outSource = kSourceBuiltin;
            return *builtin;
        }
        if (!fallback.IsBuiltin())
        {
            const TexEnv* global = GetGlobalProperties().GetTexEnv(fallback);
            if (global != nullptr && global->IsUsableFor(wantedDimension))
            {
                outSource = kSourceGlobal;
                return *global;
            }
        }
    }
    // Reached when the sheet lacks the property, and also when the property's named default gave
    // nothing usable.
    const TexEnv* global = GetGlobalProperties().GetTexEnv(id);
    if (global != nullptr && global->IsUsableFor(wantedDimension))
    {
        outSource = kSourceGlobal;
        return *global;
    }
    outSource = kSourceDefault;
    return DefaultTexEnv(wantedDimension);
}

// Reports dimension and texture coordinate mode of the first environment found, or -1 for both if
// there is none. Unlike FindTexEnv it ignores renderer overrides and does not test whether the
// environment is usable.
void PropertySheet::GetTexEnvBinding(const PropertySheet* sheet, FastPropertyName id, int& outDimension,
                                     int& outTexGenMode)
{
    const TexEnv* texEnv = nullptr;
    if (id.IsBuiltinTexture())
        texEnv = GetBuiltinTexEnv(id.BuiltinIndex());
    else
    {
        texEnv = sheet != nullptr ? sheet->GetTexEnv(id) : nullptr;
        if (texEnv == nullptr)
            texEnv = GetGlobalProperties().GetTexEnv(id);
    }
    outDimension = texEnv != nullptr ? texEnv->GetDimension() : -1;
    outTexGenMode = texEnv != nullptr ? texEnv->GetTexGenMode() : -1;
}

const uint64_t& PropertySheet::FindBuffer(const PropertySheet* sheet, FastPropertyName id, int& outSource)
{
    if (!id.IsValid())
    {
        outSource = kSourceNoName;
        return kZeroBuffer;
    }
    // A handle of 0 counts as not set, so a zero stored in the sheet does not hide a buffer in the
    // global one.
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

namespace
{
PropertySheet* g_GlobalProperties = nullptr;
}

// The global sheet is created on first use, so callers can rely on getting a sheet even after
// ResetGlobalProperties.
PropertySheet& GetGlobalProperties()
{
    if (g_GlobalProperties == nullptr)
        g_GlobalProperties = new PropertySheet();
    return *g_GlobalProperties;
}

void ResetGlobalProperties()
{
    // Gives up the reference held here instead of deleting the sheet directly. Clearing the
    // pointer afterwards makes the next GetGlobalProperties call create a new sheet, so references
    // fetched earlier should not be kept across a reset.
    if (g_GlobalProperties != nullptr)
        g_GlobalProperties->Release();
    g_GlobalProperties = nullptr;
}

void FillTextureBindingSlot(const TexEnv& texture, FastPropertyName matrixID, const PropertySheet* sheet,
                            TexturePropertyRecord& slot)
{
    texture.PrepareBinding(0, matrixID, sheet, slot);
}
}
