/*
 * Looks up three shaders and keeps the materials made from them until the template changes or the
 * set is destroyed. Both getters begin with LoadSplatShaders, which throws away the cached shaders
 * and materials when another template is passed. Then they create what is missing and set the
 * textures again, with the terrain data reached through a PPtr on each call. The set owns the
 * returned materials, so pointers to them don't outlive the next Cleanup.
 */
#include "Runtime/Terrain/SplatMaterialSet.h"

#include <algorithm>

#include "Runtime/Core/Log.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHideFlags.h"
#include "Runtime/Terrain/TerrainMessages.h"
#include "Runtime/Textures/Texture2D.h"

namespace splatmaterialset_detail
{
const char* const kSplatNames[4] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};
const char* const kNormalNames[4] = {"_Normal0", "_Normal1", "_Normal2", "_Normal3"};

// Returns null without a script mapper, which callers treat like a shader that wasn't found.
Shader* FindShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

FastPropertyName MainTexID()
{
    static const FastPropertyName id = Tintforge::GetPropertyID("_MainTex");
    return id;
}

FastPropertyName ControlID()
{
    static const FastPropertyName id = Tintforge::GetPropertyID("_Control");
    return id;
}

// Callers run this before they set their own textures, so that nothing copied from the template
// replaces those. A null template leaves the material as it is.
void CopyTemplate(Material& material, Material* materialTemplate)
{
    if (materialTemplate == nullptr)
        return;
    material.CopyPropertiesFromMaterial(*materialTemplate);
    material.SetShaderKeywords(materialTemplate->GetShaderKeywords());
}
}  // namespace splatmaterialset_detail

using namespace splatmaterialset_detail;

// The shaders were only looked up, so their pointers are just forgotten; the materials were
// created here and are destroyed. Every slot goes back to null because the getters take a non-null
// slot as a material they can reuse.
void SplatMaterialSet::Cleanup()
{
    m_BaseMapShader = m_FirstPassShader = m_AddPassShader = nullptr;
    for (Material*& material : m_PassMaterials)
    {
        DestroySingleObject(material);
        material = nullptr;
    }
    DestroySingleObject(m_BaseMapMaterial);
    m_BaseMapMaterial = nullptr;
    m_Template = nullptr;
}

void SplatMaterialSet::LoadSplatShaders(Material* materialTemplate)
{
    // The base map shader doubles as the sign that loading is done. If no shader was found for it,
    // the next call searches again.
    if (m_BaseMapShader != nullptr && materialTemplate == m_Template)
        return;
    if (materialTemplate != m_Template)
    {
        // Cleanup also nulls m_Template, so the new template has to be stored after it.
        Cleanup();
        m_Template = materialTemplate;
    }
    Shader* own = materialTemplate != nullptr ? materialTemplate->GetShader() : nullptr;
    if (own != nullptr)
    {
        m_FirstPassShader = own;
        m_AddPassShader = own->GetDependency("AddPassShader");
        m_BaseMapShader = own->GetDependency("BaseMapShader");
    }
    // Each shader falls back on its own, so a template shader that names only one of the two
    // dependencies still supplies that one.
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindShader("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    bool fellBack = false;
    for (Shader** shader : {&m_FirstPassShader, &m_AddPassShader})
        if (*shader == nullptr)
        {
            *shader = FindShader("Diffuse");
            // One message covers both passes. If "Diffuse" is missing too, the pointer stays null
            // and GetSplatMaterials stops at that pass.
            fellBack = true;
        }
    if (fellBack)
        ErrorString(kMissingTerrainShadersMessage);
}

Material* SplatMaterialSet::GetBasemapMaterial(Material* materialTemplate)
{
    LoadSplatShaders(materialTemplate);
    TerrainData* terrainData = m_TerrainData.Get();
    Texture2D* baseMap = terrainData != nullptr ? terrainData->GetSplatDatabase().GetBasemap() : nullptr;
    // A material without a main texture was made before there was a base map, or its texture is
    // gone. It is replaced so that it picks up the current base map.
    if (m_BaseMapMaterial != nullptr && m_BaseMapMaterial->GetTexture(MainTexID()) == nullptr)
    {
        DestroySingleObject(m_BaseMapMaterial);
        m_BaseMapMaterial = nullptr;
    }
    if (m_BaseMapMaterial == nullptr && m_BaseMapShader != nullptr)
    {
        m_BaseMapMaterial = Material::CreateMaterial(*m_BaseMapShader, kTerrainHideAndDontSave);
        m_BaseMapMaterial->SetTexture(MainTexID(), baseMap);
    }
    if (m_BaseMapMaterial != nullptr && materialTemplate != nullptr)
    {
        // Copied on every call so that edits to the template show up. The base map is set again
        // afterwards, as the copy may bring the template's own main texture.
        CopyTemplate(*m_BaseMapMaterial, materialTemplate);
        m_BaseMapMaterial->SetTexture(MainTexID(), baseMap);
    }
    return m_BaseMapMaterial;
}

Material** SplatMaterialSet::GetSplatMaterials(Material* materialTemplate, int& passCount)
{
    LoadSplatShaders(materialTemplate);
    passCount = 0;
    TerrainData* terrainData = m_TerrainData.Get();
    if (terrainData == nullptr)
        return m_PassMaterials;
    SplatDatabase& splats = terrainData->GetSplatDatabase();
    // At least one round runs, so a terrain without splats still gets its first pass. With 6
    // splats, i runs from 0 to 5: pass 0 fills channels 0 to 3, pass 1 channels 0 and 1, and
    // passCount ends at 2.
    const int count = std::min(std::max(splats.GetSplatCount(), 1), kMaxPasses * 4);
    for (int i = 0; i < count; ++i)
    {
        const int pass = i / 4;
        Material*& material = m_PassMaterials[pass];
        if (i % 4 == 0)
        {
            Shader* shader = i <= 3 ? m_FirstPassShader : m_AddPassShader;
            if (material == nullptr && shader != nullptr)
            {
                material = Material::CreateMaterial(*shader, kTerrainHideAndDontSave);
                // Done only at creation: the queue is read back from the material, so repeating
                // this would add the pass number again. Pass 2 lands two places behind its
                // shader's own queue.
                material->SetCustomRenderQueue(material->GetRenderQueue() + pass);
            }
            if (material == nullptr)
                break;
            CopyTemplate(*material, materialTemplate);
            if (material->HasProperty(MainTexID()))
                material->SetTexture(MainTexID(), splats.GetBasemap());
            passCount = pass + 1;
            // A shader that doesn't declare four splats has no use for the control and splat
            // textures. The loop ends with this pass counted, so such a terrain is drawn with the
            // base map as main texture.
            if (material->GetTag("SplatCount", false, "") != "4")
                break;
            // The test matters only for a terrain without splats, where pass 0 gets no control
            // map.
            material->SetTexture(ControlID(), pass < splats.GetSplatCount() ? splats.GetAlphaTexture(pass) : nullptr);
        }
        SetSplatTextures(*material, i % 4, i, true);
    }
    return m_PassMaterials;
}

void SplatMaterialSet::SetSplatTextures(Material& material, int channel, int splatIndex, bool withNormalMap)
{
    const FastPropertyName splatID = Tintforge::GetPropertyID(kSplatNames[channel]);
    const FastPropertyName normalID = Tintforge::GetPropertyID(kNormalNames[channel]);
    TerrainData* terrainData = m_TerrainData.Get();
    const SplatDatabase* splats = terrainData != nullptr ? &terrainData->GetSplatDatabase() : nullptr;
    // A channel past the last splat is cleared, so a reused material doesn't keep the texture of a
    // removed layer.
    if (splats == nullptr || splatIndex >= splats->GetSplatCount())
    {
        if (material.HasProperty(splatID))
            material.SetTexture(splatID, nullptr);
        if (withNormalMap && material.HasProperty(normalID))
            material.SetTexture(normalID, nullptr);
        return;
    }
    const SplatPrototype& splat = splats->GetSplatPrototypes()[size_t(splatIndex)];
    const Vector3f size = terrainData->GetHeightmap().GetSize();
    // Tile sizes are in terrain units, and the tile's y runs along the terrain's z. A terrain 1000
    // wide with tiles of 10 repeats the texture 100 times, and a tile offset of 5 gives 5 / 1000 *
    // 100 = 0.5, half a tile.
    const Vector2f scale(size.x / splat.tileSize.x, size.z / splat.tileSize.y);
    const Vector2f offset(splat.tileOffset.x / size.x * scale.x, splat.tileOffset.y / size.z * scale.y);
    if (material.HasProperty(splatID))
    {
        material.SetTexture(splatID, splat.texture.Get());
        material.SetTextureScale(splatID, scale);
        material.SetTextureOffset(splatID, offset);
    }
    if (withNormalMap && material.HasProperty(normalID))
        material.SetTexture(normalID, splat.normalMap.Get());
}
