/*
 * Prepares the global shader state for one draw, lightmapped or not. SetupLightmaps first asks
 * HasLightmapTexture whether the entry can be used, then switches the keywords, binds the three
 * textures and writes the placement values to the device. The keywords and texture environments
 * are shared by all draws, so the call has to come before the draw it is meant for, and its effect
 * lasts until the next call changes it.
 */
#include "Runtime/RenderLoop/LightmapSetup.h"

#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Shaders/DefaultTextures.h"
#include "Runtime/Shaders/TexEnv.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture.h"

namespace lightmapsetup_detail
{
constexpr int kTexture2D = 2;

Texture* ResolveTexture(int32_t instanceID)
{
    return instanceID != 0 ? CastResolvedObject<Texture>(ResolveInstanceID(instanceID)) : nullptr;
}

// The lightmap textures are built-in texture properties: their built-in environments take them,
// with their texel sizes in the built-in vectors; a missing one binds the default 2D texture.
void BindTexture(const char* name, Texture* texture)
{
    int index = -1;
    if (!FindBuiltinTextureProperty(name, index))
        return;
    Tintforge::TexEnv* texEnv = Tintforge::GetBuiltinTexEnv(index);
    if (texEnv == nullptr)
        return;
    if (texture == nullptr)
    {
        // Binding the default replaces the texture an earlier draw left in this shared
        // environment; otherwise the shader would go on sampling that one.
        texEnv->SetTexture(GetDefaultTextureID(kTexture2D), kTexture2D, nullptr, nullptr);
        return;
    }
    int texelSize = -1;
    // The vector's name is built from the texture's, so "zelvo_Lightmap" looks up
    // "zelvo_Lightmap_TexelSize".
    FindBuiltinVectorParam((std::string(name) + "_TexelSize").c_str(), texelSize);
    texEnv->SetTextureObject(texture, nullptr, texelSize);
}

// One keyword of a pair on, the other off.
void SetKeywordPair(int on, int off)
{
    ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
    keywords.Enable(on);
    keywords.Disable(off);
}

// Both pairs are written on each call, so no keyword of theirs carries over from the draw before.
// The statics look the indices up once, on the first call.
void SetKeywords(bool lightmapped, bool directional)
{
    static const int kOn = GetShaderKeywordIndex("LIGHTMAP_ON");
    static const int kOff = GetShaderKeywordIndex("LIGHTMAP_OFF");
    static const int kDirOn = GetShaderKeywordIndex("DIRLIGHTMAP_ON");
    static const int kDirOff = GetShaderKeywordIndex("DIRLIGHTMAP_OFF");
    SetKeywordPair(lightmapped ? kOn : kOff, lightmapped ? kOff : kOn);
    SetKeywordPair(directional ? kDirOn : kDirOff, directional ? kDirOff : kDirOn);
}
}  // namespace lightmapsetup_detail

using namespace lightmapsetup_detail;

bool HasLightmapTexture(const LightmapSettings* settings, int index)
{
    // The negative test has to come before the cast to size_t below, which would turn -1 into a
    // huge index.
    if (settings == nullptr || index < 0 || index >= static_cast<int>(settings->GetLightmaps().size()))
        return false;
    return ResolveTexture(settings->GetLightmaps()[static_cast<size_t>(index)].m_Lightmap) != nullptr;
}

bool SetupLightmaps(GfxDevice& device, const LightmapSettings* settings, int index, const Vector4f& scaleOffset,
                    bool setMatrix)
{
    if (!HasLightmapTexture(settings, index))
    {
        SetKeywords(false, false);
        return false;
    }
    SetKeywords(true, settings->GetLightmapsMode() == kDirectionalLightmapsMode);
    const LightmapData& entry = settings->GetLightmaps()[static_cast<size_t>(index)];
    BindTexture("zelvo_Lightmap", ResolveTexture(entry.m_Lightmap));
    BindTexture("zelvo_LightmapInd", ResolveTexture(entry.m_IndirectLightmap));
    BindTexture("zelvo_LightmapThird", ResolveTexture(entry.m_ThirdLightmap));
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    int slot = 0;
    if (FindBuiltinVectorParam("zelvo_LightmapST", slot))
        values.SetVectorParam(slot, scaleOffset);
    // Scale goes on the diagonal and offset in the fourth column, so u becomes u * x + z: with x
    // 0.5 and z 0.25, u = 1 lands at 0.75.
    if (setMatrix && FindBuiltinMatrixParam("zelvo_LightmapMatrix", slot))
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        matrix.Get(0, 0) = scaleOffset.x;
        matrix.Get(1, 1) = scaleOffset.y;
        matrix.Get(0, 3) = scaleOffset.z;
        matrix.Get(1, 3) = scaleOffset.w;
        values.SetMatrixParam(slot, matrix);
    }
    return true;
}
