#pragma once
// The saved half of a material's property values: floats, colours (as
// authored, gamma space) and texture assignments by property, independent of
// any shader. Values of properties the current shader does not declare are
// kept and written back. Stored by name; IDs exist only in memory.

#include <cstdint>
#include <map>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Shaders/FastPropertyName.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class RemapPPtrTransfer;
class TypeTreeTransfer;

namespace Tintforge
{
class PropertySheet;
class TexEnvTexture;
}

struct ZelvoTexEnv
{
    Vector2f scale{ 1.0f, 1.0f };
    Vector2f offset{ 0.0f, 0.0f };
    int32_t texture = 0; // instance ID, 0 = none
};

class ZelvoPropertySheet
{
public:
    typedef std::map<FastPropertyName, ZelvoTexEnv> TexEnvMap;
    typedef std::map<FastPropertyName, float> FloatMap;
    typedef std::map<FastPropertyName, ColorRGBA> ColorMap;

    static constexpr int kVersion = 2;

    void TransferTypeTree(TypeTreeTransfer& transfer);
    // The first of two stored values of one name is kept.
    void TransferRead(BinaryReadTransfer& transfer);
    // Each map in byte order of the names, so the bytes do not depend on IDs.
    void TransferWrite(BinaryWriteTransfer& transfer) const;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer);

    // Adds what these lack of the shader's defaults (never the "_ST" and
    // "_TexelSize" companions as colours); true when anything was added.
    bool AddShaderDefaults(const Tintforge::PropertySheet& defaults);
    // Writes the saved values of the properties the sheet holds.
    void ApplyToSheet(Tintforge::PropertySheet& sheet) const;
    // Adds every entry of the other that this one lacks.
    void AddMissingFrom(const ZelvoPropertySheet& other);
    void Clear();

    TexEnvMap& GetTexEnvs() { return m_TexEnvs; }
    FloatMap& GetFloats() { return m_Floats; }
    ColorMap& GetColors() { return m_Colors; }
    const TexEnvMap& GetTexEnvs() const { return m_TexEnvs; }
    const FloatMap& GetFloats() const { return m_Floats; }
    const ColorMap& GetColors() const { return m_Colors; }

    ZelvoTexEnv* FindTexEnv(FastPropertyName id);
    float* FindFloat(FastPropertyName id);
    ColorRGBA* FindColor(FastPropertyName id);
    ZelvoTexEnv& GetOrCreateTexEnv(FastPropertyName id) { return m_TexEnvs[id]; }
    float& GetOrCreateFloat(FastPropertyName id) { return m_Floats[id]; }
    ColorRGBA& GetOrCreateColor(FastPropertyName id) { return m_Colors[id]; }

private:
    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;
};

// The texture object of an instance ID (loaded on demand), null when it is none or not a texture.
Tintforge::TexEnvTexture* ResolveTexEnvTexture(int32_t instanceID);
